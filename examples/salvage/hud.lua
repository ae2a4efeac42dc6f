-- The panel below the play field, in a viewport of its own: the score, the
-- lives, and a minimap drawn into a canvas (a picture drawing can go into).
local hud = {}

local kScale = 25.6 -- level pixels to minimap pixels: 2048 x 1536 into 80 x 60
local minimap, font

function hud.Load()
    font = LoadFont("", 16)
    minimap = assert(CreateCanvas(80, 60, 0))
end

-- Draws the level in miniature into the canvas; the window is the target again after.
local function DrawMinimap(game)
    SetDrawTarget(minimap)
    ClearFrame() -- a canvas clears to transparent
    SetDrawColor(20, 30, 60)
    DrawRectangle(0, 0, 80, 60)
    SetDrawColor(150, 120, 100)
    for _, rock in ipairs(game.hazards.rocks) do DrawOval(rock.x / kScale - 1, rock.y / kScale - 1, 3, 3) end
    SetDrawColor(120, 255, 255)
    for _, crystal in ipairs(game.crystals) do DrawPoint(crystal.x / kScale, crystal.y / kScale) end
    SetDrawColor(255, 255, 255)
    DrawRectangle(game.ship.x / kScale - 1, game.ship.y / kScale - 1, 3, 3)
    SetDrawColor(120, 120, 160) -- what the camera sees
    DrawRectangleOutline(game.world.cameraX / kScale, game.world.cameraY / kScale, 640 / kScale, 448 / kScale)
    SetDrawTarget(nil)
end

function hud.Draw(game, top)
    DrawMinimap(game)
    PushTransform()
    SetViewport(0, top, 640, 512 - top) -- nothing the panel draws strays above it
    SetDrawColor(30, 30, 50)
    DrawRectangle(0, top, 640, 512 - top)
    SetDrawColor(255, 255, 255)
    DrawPicture(minimap, 552, top + 2)
    DrawText(font, "Score " .. game.score, 16, top + 24)
    DrawText(font, "Crystals left " .. #game.crystals, 16, top + 48)
    DrawText(font, "Wave " .. game.wave, 220, top + 24)
    for life = 1, game.lives do -- the lives as little ships
        SetRotation(270)
        DrawPicture(game.shipPicture, 230 + 24 * life, top + 44)
    end
    SetRotation(0)
    -- Between the lives and the minimap, wrapped to two lines if it must be.
    DrawTextBox(font, game.message, 320, top + 28, 224, "center")
    PopTransform()
end

return hud
