-- The player's ship: it turns (SetRotation turns its picture), thrusts where
-- its nose points, bounces off the level's edges and fires.
local ship = {}

local kTurn, kThrust, kDrag, kTop = 220, 320, 0.6, 360 -- degrees a second; pixels a second (squared)

function ship.Reset(x, y)
    ship.x, ship.y, ship.vx, ship.vy = x, y, 0, 0
    ship.angle = 270 -- nose up: angles go clockwise from the right
    ship.thrusting = false
    ship.shielded = 2 -- seconds in which nothing harms it
end

-- controls: turn -1 to 1, thrust true or false.
function ship.Update(dt, controls, world)
    ship.angle = (ship.angle + controls.turn * kTurn * dt) % 360
    ship.thrusting = controls.thrust
    if controls.thrust then
        ship.vx = ship.vx + CosDegrees(ship.angle) * kThrust * dt
        ship.vy = ship.vy + SinDegrees(ship.angle) * kThrust * dt
    end
    ship.vx, ship.vy = ship.vx * (1 - kDrag * dt), ship.vy * (1 - kDrag * dt)
    local speed = math.sqrt(ship.vx ^ 2 + ship.vy ^ 2)
    if speed > kTop then ship.vx, ship.vy = ship.vx * kTop / speed, ship.vy * kTop / speed end
    ship.x, ship.y = ship.x + ship.vx * dt, ship.y + ship.vy * dt
    if ship.x < 16 and ship.vx < 0 or ship.x > world.width - 16 and ship.vx > 0 then ship.vx = -ship.vx end
    if ship.y < 16 and ship.vy < 0 or ship.y > world.height - 16 and ship.vy > 0 then ship.vy = -ship.vy end
    ship.shielded = math.max(0, ship.shielded - dt)
end

-- Where a shot leaves the nose, and its speed.
function ship.Muzzle()
    local c, s = CosDegrees(ship.angle), SinDegrees(ship.angle)
    return ship.x + 16 * c, ship.y + 16 * s, ship.vx + 480 * c, ship.vy + 480 * s
end

function ship.Draw(picture, time)
    if ship.shielded > 0 then -- a bubble, pulsing, while nothing can harm it
        SetDrawAlpha(0.25 + 0.1 * math.sin(time * 12))
        SetDrawColor(120, 200, 255)
        DrawOval(ship.x - 24, ship.y - 24, 48, 48)
        SetDrawAlpha(1)
    end
    SetRotation(ship.angle) -- shapes and pictures after this turn about the point they are drawn at
    if ship.thrusting then
        -- The flame: a concave polygon behind the ship, flickering in length.
        local tip = -26 - 6 * math.random()
        SetDrawColor(255, 150, 40)
        DrawPolygon(ship.x, ship.y, {-10, -6, tip, -3, -16, 0, tip, 3, -10, 6})
    end
    SetDrawColor(255, 255, 255)
    DrawPicture(picture, ship.x, ship.y)
    SetRotation(0)
end

return ship
