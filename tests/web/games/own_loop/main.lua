-- A game with a frame loop of its own in load(), run as a coroutine under
-- pcall: each frame a red 8 x 8 square one pixel further right, until space
-- is pressed. Then the runner's loop takes over and draw() shows a green
-- square at (150, 10).
window = {width = 160, height = 30}

local function ownLoop()
    local x = 0
    while KeyWasHit("Space") == 0 do
        ClearFrame()
        SetDrawColor(255, 0, 0)
        DrawRectangle(x % 140, 10, 8, 8)
        PresentFrame()
        x = x + 1
    end
    return x
end

function load()
    SetClearColor(100, 100, 100)
    local ok, frames = pcall(coroutine.wrap(ownLoop))
    print("own loop ended: " .. tostring(ok) .. " after " .. tostring(frames) .. " frames")
end

function draw()
    SetDrawColor(0, 255, 0)
    DrawRectangle(150, 10, 8, 8)
end
