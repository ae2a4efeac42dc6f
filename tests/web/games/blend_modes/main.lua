-- Colour (200, 50, 0) at alpha 0.5 over (100, 100, 100) in each blend mode,
-- a 20 x 20 square each, side by side from x 0: modes 1 to 5, then 0 and 6
-- (which act as solid).
window = {width = 160, height = 40}

local modes = {1, 2, 3, 4, 5, 0, 6}

function load() SetClearColor(100, 100, 100) end

function draw()
    for i, mode in ipairs(modes) do
        SetBlendMode(mode)
        SetDrawColor(200, 50, 0)
        SetDrawAlpha(0.5)
        DrawRectangle((i - 1) * 20, 0, 20, 20)
    end
    SetBlendMode(2)
    SetDrawAlpha(1)
end
