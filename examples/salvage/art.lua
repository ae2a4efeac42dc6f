-- The game's pictures, painted pixel by pixel into pixels made when it
-- starts (CreatePixels); LoadPicture makes pictures of them. A painter is
-- given a pixel's centre and answers red, green, blue and alpha, each 0 to
-- 255 (alpha 255 when left out).
local art = {}

local function Round(value) return math.floor(value + 0.5) end

local function Paint(width, height, paint)
    local pixels = assert(CreatePixels(width, height))
    pixels:MapPixels(function(x, y)
        local r, g, b, a = paint(x + 0.5, y + 0.5)
        return Round(r), Round(g), Round(b), Round(a or 255)
    end)
    return pixels
end

-- Whether (x, y) is inside the polygon {x1, y1, x2, y2, ...} (even-odd rule).
local function Inside(points, x, y)
    local inside, j = false, #points - 1
    for i = 1, #points - 1, 2 do
        local xi, yi, xj, yj = points[i], points[i + 1], points[j], points[j + 1]
        if (yi > y) ~= (yj > y) and x < xi + (y - yi) * (xj - xi) / (yj - yi) then inside = not inside end
        j = i
    end
    return inside
end

local function Near(x, y, cx, cy, radius) return (x - cx) ^ 2 + (y - cy) ^ 2 < radius * radius end

-- The ship, 32 x 32, nose to the right: an arrow with a notch at its tail.
local kHull = {31, 16, 3, 3, 10, 16, 3, 29}
local function Ship(x, y)
    if Near(x, y, 18, 16, 4) then return 90, 200, 255 end -- the cockpit
    if Inside(kHull, x, y) then return 150 + 60 * (1 - math.abs(y - 16) / 13), 160, 175 end
    return 0, 0, 0, 0
end

-- A rock, 64 x 64: a lumpy outline with a bite out of it, lit from the top
-- left, with two craters.
local function Rock(x, y)
    local dx, dy = x - 32, y - 32
    local angle, distance = math.atan(dy, dx), math.sqrt(dx * dx + dy * dy)
    local edge = 24 + 3 * math.sin(3 * angle) + 2.5 * math.cos(5 * angle + 1) + 1.5 * math.sin(7 * angle + 2)
    if distance > edge or Near(x, y, 54, 12, 11) then return 0, 0, 0, 0 end
    local light = 0.75 - 0.25 * (dx + dy) / (distance + 1)
    if Near(x, y, 24, 40, 6) or Near(x, y, 40, 26, 4) then light = light * 0.6 end
    return 130 * light, 110 * light, 95 * light
end

-- A drone, 40 x 24, looking right: a body, one eye at the front, a fin behind.
local kFin = {1, 3, 10, 12, 1, 21}
local function Drone(x, y)
    if Near(x, y, 28, 10, 1.6) then return 20, 20, 20 end
    if Near(x, y, 28, 10, 3.5) then return 255, 255, 255 end
    if ((x - 20) / 15) ^ 2 + ((y - 12) / 8) ^ 2 < 1 then return 110, 220 - 6 * y, 120 end
    if Inside(kFin, x, y) then return 200, 90, 200 end
    return 0, 0, 0, 0
end

-- A flash, 32 x 32: white hot in the middle, fading to orange and to nothing.
local function Flash(x, y)
    local d = math.sqrt((x - 16) ^ 2 + (y - 16) ^ 2) / 16
    if d >= 1 then return 0, 0, 0, 0 end
    return 255, 240 - 140 * d, 180 - 180 * d, 255 * (1 - d) ^ 2
end

-- A number 0 to 99 that looks random but is the same for the same pixel.
local function Speck(x, y, salt)
    local h = x * 374761393 + y * 668265263 + salt * 69069
    h = (h ~ (h >> 13)) * 1274126177
    return (h ~ (h >> 16)) % 100
end

-- The tile sheet, five 32 x 32 cells in a row: empty space, space with
-- stars, dust, nebula, and the striped barrier at the level's edge.
local function Tiles(x, y)
    local cell, cx, cy = math.floor(x / 32), math.floor(x % 32), math.floor(y % 32)
    local speck = Speck(cx, cy, cell)
    if cell == 4 then
        if (cx + cy) % 16 < 8 then return 230, 190, 40 end
        return 40, 40, 40
    elseif cell == 3 then
        return 45 + speck // 8, 25 + speck // 10, 75 + speck // 6
    elseif cell == 2 and speck < 4 then
        return 80, 80, 110
    elseif cell == 1 and (cx == 9 and cy == 6 or cx == 23 and cy == 21) then
        return 255, 255, 230
    end
    return 12, 14, 30
end

function art.Make()
    return {
        ship = Paint(32, 32, Ship),
        rock = Paint(64, 64, Rock),
        drone = Paint(40, 24, Drone),
        flash = Paint(32, 32, Flash),
        tiles = Paint(160, 32, Tiles),
    }
end

return art
