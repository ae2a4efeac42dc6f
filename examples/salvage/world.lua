-- The level: 64 x 48 tiles of 32 pixels, far larger than the window, ringed
-- by a barrier, and the camera that follows the ship across it.
local world = {width = 64 * 32, height = 48 * 32, cameraX = 0, cameraY = 0}

local kTile, kBarrier = 32, 4
local tiles, sheet -- the same sheet: as frames, and as one picture to cut tiles from
local map = {}

function world.Load(pixels)
    -- Unfiltered (flags 0), so that tiles side by side meet without seams.
    tiles = assert(LoadAnimPicture(pixels, kTile, kTile, 0, 5, 0))
    sheet = assert(LoadPicture(pixels, 0))
    for row = 0, 47 do
        map[row] = {}
        for col = 0, 63 do
            local cloud = math.sin(col * 0.21) + math.cos(row * 0.27 + col * 0.05)
            if cloud > 1.3 then map[row][col] = 3 -- nebula
            elseif (col * 7 + row * 13) % 5 == 0 then map[row][col] = 1 -- stars
            elseif (col * 3 + row * 5) % 7 == 0 then map[row][col] = 2 -- dust
            else map[row][col] = 0 end
        end
    end
end

-- Puts the camera's middle on (x, y), stopping a tile beyond the level's edge.
function world.Follow(x, y, viewWidth, viewHeight)
    local left = math.max(-kTile, math.min(world.width + kTile - viewWidth, x - viewWidth / 2))
    local top = math.max(-kTile, math.min(world.height + kTile - viewHeight, y - viewHeight / 2))
    -- Whole pixels, so the tiles stay sharp.
    world.cameraX, world.cameraY = math.floor(left), math.floor(top)
end

-- Draws the tiles the camera sees; SetOrigin has moved the level under it.
function world.Draw(viewWidth, viewHeight)
    SetDrawColor(255, 255, 255)
    local firstCol, firstRow = math.floor(world.cameraX / kTile), math.floor(world.cameraY / kTile)
    for row = firstRow, firstRow + math.ceil(viewHeight / kTile) do
        for col = firstCol, firstCol + math.ceil(viewWidth / kTile) do
            local frame = map[row] and map[row][col]
            if frame then
                DrawPicture(tiles, col * kTile, row * kTile, frame)
            else -- outside the map: the barrier, its part of the sheet cut out by hand
                DrawPictureRect(sheet, col * kTile, row * kTile, kBarrier * kTile, 0, kTile, kTile)
            end
        end
    end
end

-- A random point of the level, at least `away` pixels from (x, y).
function world.Somewhere(x, y, away)
    while true do
        local px, py = math.random(64, world.width - 64), math.random(64, world.height - 64)
        if (px - x) ^ 2 + (py - y) ^ 2 > away * away then return px, py end
    end
end

return world
