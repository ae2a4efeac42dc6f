-- Star catcher: a pixel-art game 160 by 120 pixels, drawn in whole
-- multiples in a window the player may resize (or make full screen with
-- Alt+Enter). The basket moves with the left stick or the pad's arrows, or
-- the keyboard's Left and Right. Three stars missed end the round; a good
-- score asks for a name, typed on the keyboard, for the table of the best.
window = {width = 160, height = 120, title = "Star catcher", resizable = true, scale = "whole",
          minWidth = 160, minHeight = 120}

local kBasketWidth, kSpeed, kFallSpeed, kMaxScores, kMaxName = 20, 90, 70, 5, 10

local font, state, basket, star, caught, missed, name
local scores = {}

-- The first star of a round falls where the basket starts.
local function newStar(first)
    star = {x = first and 80 or math.random(4, 156), y = -4}
end

local function newRound()
    state = "play"
    basket, caught, missed = 70, 0, 0
    newStar(true)
end

local function qualifies(points)
    return points > 0 and (#scores < kMaxScores or points > scores[#scores].points)
end

local function endRound()
    if qualifies(caught) then
        state, name = "name", ""
        StartTextInput()
    else
        state = "scores"
    end
end

local function keepName()
    StopTextInput()
    table.insert(scores, {name = name ~= "" and name or "?", points = caught})
    table.sort(scores, function(a, b) return a.points > b.points end)
    scores[kMaxScores + 1] = nil
    state = "scores"
end

-- The Enter key and the pad's A or Start: go on.
local function confirm()
    if state == "name" then keepName() elseif state == "scores" then newRound() end
end

function load()
    math.randomseed(Milliseconds()) -- another sky each time
    SetClearColor(16, 16, 40)
    font = LoadFont("", 12)
    newRound()
end

-- Characters in UTF-8 text: every byte but the continuation bytes starts one.
local function length(text) return select(2, text:gsub("[^\128-\191]", "")) end

-- The text without its last character, however many bytes it takes.
local function withoutLast(text)
    local cut = #text
    while cut > 1 and text:byte(cut) >= 128 and text:byte(cut) < 192 do cut = cut - 1 end
    return text:sub(1, cut - 1)
end

function textinput(text)
    if state == "name" and length(name .. text) <= kMaxName then name = name .. text end
end

function keypressed(key, keyName)
    if keyName == "Enter" then confirm() end
    if keyName == "Backspace" and state == "name" then name = withoutLast(name) end
end

function gamepadpressed(pad, button)
    if button == "a" or button == "start" then confirm() end
end

-- -1..1: the first pad's stick or arrows, else the keyboard.
local function steering()
    local steer = 0
    if KeyIsDown("left") then steer = steer - 1 end
    if KeyIsDown("right") then steer = steer + 1 end
    if GamepadConnected(1) then
        steer = steer + GamepadAxis(1, "leftx")
        if GamepadButtonDown(1, "dpleft") then steer = steer - 1 end
        if GamepadButtonDown(1, "dpright") then steer = steer + 1 end
    end
    return math.max(-1, math.min(1, steer))
end

function update(dt)
    if state ~= "play" then return end
    basket = math.max(0, math.min(160 - kBasketWidth, basket + steering() * kSpeed * dt))
    star.y = star.y + kFallSpeed * dt
    if star.y >= 106 and star.y < 112 and star.x >= basket and star.x <= basket + kBasketWidth then
        caught = caught + 1
        newStar()
    elseif star.y >= 120 then
        missed = missed + 1
        if missed >= 3 then endRound() else newStar() end
    end
end

local function drawStar(x, y)
    SetDrawColor(255, 230, 90)
    DrawRectangle(x - 1, y - 3, 2, 6)
    DrawRectangle(x - 3, y - 1, 6, 2)
end

function draw()
    SetDrawColor(255, 255, 255)
    DrawText(font, "Stars " .. caught .. "  Missed " .. missed, 4, 10)
    if state == "play" then
        drawStar(math.floor(star.x), math.floor(star.y))
        SetDrawColor(120, 200, 255)
        DrawRectangle(math.floor(basket), 110, kBasketWidth, 4)
    elseif state == "name" then
        DrawText(font, "Your name:", 20, 50)
        DrawText(font, name .. "_", 20, 64)
        DrawText(font, "Enter or A: keep", 20, 90)
    else
        DrawText(font, "Best catchers", 20, 28)
        for i, score in ipairs(scores) do DrawText(font, score.points .. " " .. score.name, 20, 30 + 12 * i) end
        DrawText(font, "Enter or A: again", 20, 110)
    end
end
