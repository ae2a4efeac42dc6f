-- A picture drawn with a turn and scale of its own against the same turn and
-- scale set by SetRotation and SetScale (after a set one: the two together),
-- each drawn alone at the same point and grabbed; the grabs then drawn
-- solid, case k's own at (40 k, 0) and its state calls' at (40 k, 40).
window = {width = 160, height = 80}

local side = 40
local cases = { -- the set turn, the picture's own, and the same set alone: degrees, sx, sy
    {{0, 1, 1}, {30, 1.5, 1.5}, {30, 1.5, 1.5}},
    {{0, 1, 1}, {-45, -1, 2}, {-45, -1, 2}},
    {{90, 1, 1}, {30, 1.5, 0.75}, {120, 1.5, 0.75}},
    {{0, -1, 1}, {30, 2, 1}, {-30, -2, 1}},
}
local picture

function load()
    local pixels = CreatePixels(8, 8)
    pixels:MapPixels(function(x, y) return 40 + x * 25, 40 + y * 25, 200 - x * 10 - y * 5, 255 end)
    picture = assert(LoadPicture(pixels, kPictureFiltered))
    CentreHandle(picture)
end

-- The window's corner after drawing the picture at its middle under `set`.
local function grabbed(set, draw)
    ClearFrame()
    SetRotation(set[1])
    SetScale(set[2], set[3])
    draw()
    SetRotation(0)
    SetScale(1, 1)
    return GrabPicture(0, 0, side, side, 0)
end

function draw()
    local own, same = {}, {}
    for k, c in ipairs(cases) do
        own[k] = grabbed(c[1], function() DrawPicture(picture, 20.25, 20.5, 0, c[2][1], c[2][2], c[2][3]) end)
        same[k] = grabbed(c[3], function() DrawPicture(picture, 20.25, 20.5) end)
    end
    ClearFrame()
    SetBlendMode(2)
    for k = 1, #cases do
        DrawPicture(own[k], (k - 1) * side, 0)
        DrawPicture(same[k], (k - 1) * side, side)
    end
    SetBlendMode(3)
end
