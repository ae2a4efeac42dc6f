-- The Lawyer with sound: footsteps while he runs, a coin to pick up, a jump
-- on Space, a chime when Escape asks its question, and music in a loop.
-- Run it with `play examples/sound`. Arrows run, M turns the music off and on.

window = {width = 640, height = 512, title = "Lawyer with sound"}

-- A folder beside the game, or else the one the build makes beside the runner.
local function Beside(name)
    if #ListFolder(name, 1) == 0 then return ExecutableFolder() .. "/" .. name end
    return name
end

local runs = {
    [0] = "Run Right", [45] = "Run Down Right", [90] = "Run Down", [135] = "Run Down Left",
    [180] = "Run Left", [225] = "Run Up Left", [270] = "Run Up", [315] = "Run Up Right",
}
local stills = {
    [0] = "Face Right", [45] = "Face Down Right", [90] = "Face Down", [135] = "Face Down Left",
    [180] = "Face Left", [225] = "Face Up Left", [270] = "Face Up", [315] = "Face Up Right",
}

local pictures, sounds, music, font
local animations = {}
local lawyer = {x = 320, y = 260, angle = 90, moving = false, step = 0, stepsTaken = 0, hop = 0}
local coin = {x = 500, y = 140}
local coins = 0
local escapeWasDown = false

function load()
    SetClearColor(120, 150, 120)
    font = LoadFont("", 18)
    pictures = GraphicPile.Create()
    LoadFolder(Beside("Lawyer Anims"), pictures)
    for angle, name in pairs(runs) do
        animations[angle] = Animation.Create(name, pictures, 1, 1 / 30)
        animations[angle]:Play()
    end
    sounds = LoadSoundFolder(Beside("Lawyer Sounds"))
    music = assert(LoadMusic(Beside("Lawyer Sounds") .. "/Music Loop.flac"))
    music:SetLooping(true)
    music:SetVolume(0.5)
    music:Play()
end

-- The angle the arrows held point at, or nil.
local function Heading()
    local dx = (KeyIsDown("right") and 1 or 0) - (KeyIsDown("left") and 1 or 0)
    local dy = (KeyIsDown("down") and 1 or 0) - (KeyIsDown("up") and 1 or 0)
    if dx == 0 and dy == 0 then return nil end
    return math.floor(math.deg(math.atan(dy, dx)) + 360.5) % 360
end

function update(dt)
    local heading = Heading()
    lawyer.moving = heading ~= nil
    if heading then
        lawyer.angle = heading
        lawyer.x = math.max(32, math.min(608, lawyer.x + 240 * CosDegrees(heading) * dt))
        lawyer.y = math.max(64, math.min(480, lawyer.y + 240 * SinDegrees(heading) * dt))
        -- A footstep every quarter of a second while running, left and right in turn.
        lawyer.step = lawyer.step - dt
        if lawyer.step <= 0 then
            lawyer.stepsTaken = lawyer.stepsTaken + 1
            local name = lawyer.stepsTaken % 2 == 0 and "Step 1" or "Step 2"
            PlaySound(sounds:GetByName(name), 0.8, (lawyer.x - 320) / 320)
            lawyer.step = 0.25
        end
    else
        lawyer.step = 0
    end
    animations[lawyer.angle]:Update()

    if KeyWasHit("space") > 0 and lawyer.hop <= 0 then
        lawyer.hop = 0.3
        PlaySound(sounds:GetByName("Jump"))
    end
    lawyer.hop = math.max(0, lawyer.hop - dt)

    if math.abs(lawyer.x - coin.x) < 36 and math.abs(lawyer.y - coin.y) < 48 then
        coins = coins + 1
        -- A little higher with every coin.
        PlaySound(sounds:GetByName("Coin"), 0.7, 0, 1 + (coins % 5) * 0.06)
        coin.x, coin.y = 64 + (coin.x * 7 + 131) % 512, 96 + (coin.y * 5 + 97) % 352
    end

    if KeyWasHit("m") > 0 then
        if music:IsPlaying() then music:Pause() else music:Resume() end
    end

    -- Escape's question comes with a chime (the runner asks it this frame).
    local escapeDown = KeyIsDown("escape")
    if escapeDown and not escapeWasDown then PlaySound(sounds:GetByName("Question")) end
    escapeWasDown = escapeDown
end

function draw()
    SetBlendMode(3)
    SetDrawColor(250, 210, 60)
    DrawRectangle(coin.x - 10, coin.y - 10, 20, 20)
    SetDrawColor(255, 255, 255)
    local lift = math.sin(lawyer.hop / 0.3 * math.pi) * 40
    if lawyer.moving then
        animations[lawyer.angle]:Draw(lawyer.x, lawyer.y - lift)
    else
        DrawPicture(pictures:GetByName(stills[lawyer.angle]), lawyer.x, lawyer.y - lift, 0)
    end
    local heard = SoundAvailable() and "" or "  (no sound device: silent)"
    DrawText(font, "Coins: " .. coins .. "   Arrows run, Space jumps, M music" .. heard, 16, 28)
end
