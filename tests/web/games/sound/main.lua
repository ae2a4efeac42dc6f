-- Writes two sound files of its own (48 kHz, stereo, 16 bits) whose samples
-- the browser test knows, then plays the effect at Space and the music at M.
-- Every frame of both is non-zero, so where a play starts is plain.
window = {width = 64, height = 48}

local kFrames = 4800

-- The samples the test expects, as 16-bit values.
local function Effect(i) return (i * 37 % 2000 + 1) * 8, -(i * 53 % 1500 + 1) * 8 end
local function Tune(i) return -(i * 29 % 1800 + 1) * 9, (i * 41 % 1700 + 1) * 7 end

local function WriteWav(path, sample)
    local data = {}
    for i = 0, kFrames - 1 do
        local left, right = sample(i)
        data[#data + 1] = string.pack("<i2i2", left, right)
    end
    local body = table.concat(data)
    local file = assert(io.open(path, "wb"))
    file:write("RIFF", string.pack("<I4", 36 + #body), "WAVE",
               "fmt ", string.pack("<I4I2I2I4I4I2I2", 16, 1, 2, 48000, 48000 * 4, 4, 16),
               "data", string.pack("<I4", #body), body)
    file:close()
end

local effect, music

function load()
    WriteWav("/tmp/effect.wav", Effect)
    WriteWav("/tmp/tune.wav", Tune)
    effect = assert(LoadSound("/tmp/effect.wav"))
    music = assert(LoadMusic("/tmp/tune.wav"))
    print("sound available: " .. tostring(SoundAvailable()))
end

function update()
    if KeyWasHit("space") > 0 then PlaySound(effect) end
    if KeyWasHit("m") > 0 then music:Play() end
end

function draw() end
