-- The game's sounds, written as WAV files (22050 frames a second, one channel,
-- 16 bits) into its save folder when it starts. A voice is given the time in
-- seconds and how far through the sound it is (0 to 1), and answers -1 to 1.
local sounds = {}

local kRate = 22050

local function WriteWav(name, seconds, voice)
    local samples = {}
    for i = 0, math.floor(kRate * seconds) - 1 do
        local value = math.max(-1, math.min(1, voice(i / kRate, i / (kRate * seconds))))
        samples[#samples + 1] = string.pack("<i2", math.floor(value * 32767))
    end
    local body = table.concat(samples)
    local path = SaveFolder() .. name
    local file = assert(io.open(path, "wb"))
    file:write("RIFF", string.pack("<I4", 36 + #body), "WAVE",
               "fmt ", string.pack("<I4I2I2I4I4I2I2", 16, 1, 1, kRate, kRate * 2, 2, 16),
               "data", string.pack("<I4", #body), body)
    file:close()
    return assert(LoadSound(path))
end

-- A square wave falling from 1000 to 300 Hz.
local function Shot(t, through)
    local phase = 1000 * t - 2333 * t * t
    return (phase % 1 < 0.5 and 0.3 or -0.3) * (1 - through) ^ 2
end

-- Noise, smoothed into a rumble, dying away.
local rumble = 0
local function Boom(_, through)
    rumble = rumble + 0.15 * (math.random() * 2 - 1 - rumble)
    return 2.5 * rumble * (1 - through) ^ 3
end

-- Two rising notes.
local function Chime(t, through)
    local pitch = through < 0.4 and 880 or 1320
    return 0.4 * math.sin(2 * math.pi * pitch * t) * (1 - through)
end

function sounds.Make()
    sounds.shot = WriteWav("shot.wav", 0.15, Shot)
    sounds.boom = WriteWav("boom.wav", 0.6, Boom)
    sounds.chime = WriteWav("chime.wav", 0.3, Chime)
end

-- Plays a sound panned to where it happened on the screen.
function sounds.Play(sound, screenX)
    PlaySound(sound, 0.7, math.max(-1, math.min(1, (screenX - 320) / 320)))
end

return sounds
