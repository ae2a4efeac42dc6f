-- Crystals to salvage: stars of ten corners (a concave polygon), turning and
-- glowing, picked up by flying through them.
local crystals = {}

-- The corners' offsets from the middle, the points 12 pixels out and the
-- notches 5, built once.
local kStar = {}
for corner = 0, 9 do
    local reach = corner % 2 == 0 and 12 or 5
    kStar[#kStar + 1] = reach * CosDegrees(corner * 36 - 90)
    kStar[#kStar + 1] = reach * SinDegrees(corner * 36 - 90)
end
crystals.shape = kStar

function crystals.Add(x, y) table.insert(crystals, {x = x, y = y}) end

-- How many crystals the ship at (x, y) picked up just now.
function crystals.PickUp(x, y)
    local picked = 0
    for i = #crystals, 1, -1 do
        if (crystals[i].x - x) ^ 2 + (crystals[i].y - y) ^ 2 < 24 ^ 2 then
            table.remove(crystals, i)
            picked = picked + 1
        end
    end
    return picked
end

function crystals.Draw(time)
    local glow = 0.5 + 0.5 * math.sin(time * 4)
    for i, crystal in ipairs(crystals) do
        SetRotation(time * 60 + i * 17)
        SetDrawColor(80, 200 + 55 * glow, 255)
        DrawPolygon(crystal.x, crystal.y, kStar)
    end
    SetRotation(0)
end

return crystals
