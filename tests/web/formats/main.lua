-- One tone in each format the page reads, written beside this file by
-- web-sound-files (scripts/test-web): key 1 plays the WAV, 2 the FLAC, 3 the
-- Ogg Vorbis, 4 the Opus, 5 the AIFF file, 0 the WAV at volume 0.5, pan 0.3,
-- pitch 1.5, looping. The same tone as an AU file and as a GSM 6.10 WAV
-- file, which the page does not read, is refused. Each load says how it
-- went on the console.
window = {width = 64, height = 48}

local names = {"tone.wav", "tone.flac", "tone.ogg", "tone.opus", "tone.aiff", "tone.au", "tone-gsm.wav"}
local sounds = {}

function load()
    print("sound available: " .. tostring(SoundAvailable())) -- opens the page's sound
    for i, name in ipairs(names) do
        local why
        sounds[i], why = LoadSound(name)
        print(name .. (sounds[i] and " loaded" or " failed: " .. why))
    end
end

function update()
    for i = 1, #names do
        if KeyWasHit(tostring(i)) > 0 and sounds[i] then PlaySound(sounds[i]) end
    end
    if KeyWasHit("0") > 0 then PlaySound(sounds[1], 0.5, 0.3, 1.5, true) end
end

function draw() end
