-- What the ship must not touch: spinning rocks of many sizes (one picture,
-- turned and scaled), and drones that patrol left and right (one picture,
-- mirrored to face the way they go).
local hazards = {rocks = {}, drones = {}}

local pictures

function hazards.Load(rockPixels, dronePixels)
    -- Filtered for smooth turning; kPictureCollidable keeps which pixels
    -- show, for PicturesCollide.
    pictures = {
        rock = assert(LoadPicture(rockPixels, kPictureFiltered + kPictureCollidable)),
        drone = assert(LoadPicture(dronePixels, kPictureFiltered + kPictureCollidable)),
    }
    CentreHandle(pictures.rock)
    CentreHandle(pictures.drone)
end

function hazards.NewRock(x, y, speed)
    local heading = math.random(0, 359)
    table.insert(hazards.rocks, {
        x = x, y = y, vx = speed * CosDegrees(heading), vy = speed * SinDegrees(heading),
        angle = 0, spin = math.random(-90, 90), size = 0.6 + math.random() * 1.2,
    })
end

function hazards.NewDrone(x, y)
    table.insert(hazards.drones, {x = x, y = y, left = x - 200, right = x + 200, vx = 90})
end

function hazards.Update(dt, world, ship)
    for _, rock in ipairs(hazards.rocks) do
        rock.x = (rock.x + rock.vx * dt) % world.width -- rocks wrap round the level
        rock.y = (rock.y + rock.vy * dt) % world.height
        rock.angle = (rock.angle + rock.spin * dt) % 360
    end
    for _, drone in ipairs(hazards.drones) do
        drone.x = drone.x + drone.vx * dt
        -- Within 300 pixels a drone closes in on the ship's height.
        if math.abs(drone.x - ship.x) < 300 and math.abs(drone.y - ship.y) < 300 then
            drone.y = drone.y + (ship.y > drone.y and 40 or -40) * dt
        end
        if drone.x < drone.left and drone.vx < 0 or drone.x > drone.right and drone.vx > 0 then drone.vx = -drone.vx end
    end
end

-- The rock the ship's opaque pixels touch, or nil: pixel exact, with both
-- pictures turned and the rock scaled. Far rocks are skipped by distance.
function hazards.RockHitBy(shipPicture, ship)
    for i, rock in ipairs(hazards.rocks) do
        if (rock.x - ship.x) ^ 2 + (rock.y - ship.y) ^ 2 < (40 * rock.size + 24) ^ 2 and
            PicturesCollide(shipPicture, ship.x, ship.y, ship.angle, 1, 1,
                            pictures.rock, rock.x, rock.y, rock.angle, rock.size, rock.size) then
            return i
        end
    end
end

-- Whether a drone's rectangle overlaps the ship's (the ship turned, the drone mirrored).
function hazards.DroneTouches(shipPicture, ship)
    for _, drone in ipairs(hazards.drones) do
        if PicturesOverlap(shipPicture, ship.x, ship.y, ship.angle, 1, 1,
                           pictures.drone, drone.x, drone.y, 0, drone.vx < 0 and -1 or 1, 1) then
            return true
        end
    end
    return false
end

-- The rock a shot at (x, y) hits, or nil: near enough its middle.
function hazards.RockAt(x, y)
    for i, rock in ipairs(hazards.rocks) do
        if (rock.x - x) ^ 2 + (rock.y - y) ^ 2 < (26 * rock.size) ^ 2 then return i end
    end
end

function hazards.Draw()
    SetDrawColor(255, 255, 255)
    for _, rock in ipairs(hazards.rocks) do
        SetRotation(rock.angle)
        SetScale(rock.size, rock.size)
        DrawPicture(pictures.rock, rock.x, rock.y)
    end
    SetRotation(0)
    for _, drone in ipairs(hazards.drones) do
        SetScale(drone.vx < 0 and -1 or 1, 1) -- a negative scale mirrors: it faces the way it goes
        DrawPicture(pictures.drone, drone.x, drone.y)
    end
    SetScale(1, 1)
end

return hazards
