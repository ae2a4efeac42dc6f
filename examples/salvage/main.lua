-- Salvage: fly a ship through a field of rocks larger than the window and
-- pick up every crystal. Left and Right (or the left stick) turn, Up (or A)
-- thrusts, Space (or X) fires. Rocks and drones cost a life; three lost end
-- the game, and Enter (or Start) plays again. Every picture and sound is
-- made by the game itself when it starts (art.lua, sounds.lua).
window = {width = 640, height = 512, title = "Salvage"}

local art = require "art"
local sounds = require "sounds"
local world = require "world"
local ship = require "ship"
local hazards = require "hazards"
local crystals = require "crystals"
local effects = require "effects"
local hud = require "hud"

local kFieldHeight = 448 -- the play field above the panel
local game = {world = world, ship = ship, hazards = hazards, crystals = crystals}
local time, reload = 0, 0

local function NewWave()
    game.wave = game.wave + 1
    for _ = 1, 10 do crystals.Add(world.Somewhere(ship.x, ship.y, 150)) end
    for _ = 1, 3 do
        local x, y = world.Somewhere(ship.x, ship.y, 400)
        hazards.NewRock(x, y, 40 + 15 * game.wave)
    end
    hazards.NewDrone(world.Somewhere(ship.x, ship.y, 400))
end

local function NewGame()
    game.score, game.lives, game.wave, game.message = 0, 3, 0, "Find the crystals!"
    hazards.rocks, hazards.drones = {}, {}
    for i = #crystals, 1, -1 do crystals[i] = nil end
    ship.Reset(world.width / 2, world.height / 2)
    crystals.Add(ship.x, ship.y - 160) -- the first one straight ahead
    hazards.NewDrone(ship.x, ship.y + 150) -- and a drone in sight
    for _ = 1, 14 do
        local x, y = world.Somewhere(ship.x, ship.y, 300)
        hazards.NewRock(x, y, 60)
    end
    NewWave()
end

function load()
    math.randomseed(42) -- the same field every time
    local pixels = art.Make()
    sounds.Make()
    world.Load(pixels.tiles)
    hazards.Load(pixels.rock, pixels.drone)
    effects.Load(pixels.flash)
    hud.Load()
    game.shipPicture = assert(LoadPicture(pixels.ship, kPictureFiltered + kPictureCollidable))
    CentreHandle(game.shipPicture)
    SetClearColor(0, 0, 0)
    NewGame()
end

-- The keyboard and the first gamepad together.
local function Controls()
    local turn = (KeyIsDown("right") and 1 or 0) - (KeyIsDown("left") and 1 or 0)
    local thrust, fire = KeyIsDown("up"), KeyIsDown("space")
    if GamepadConnected(1) then
        turn = turn + GamepadAxis(1, "leftx")
        thrust = thrust or GamepadButtonDown(1, "a") or GamepadAxis(1, "lefty") < -0.5
        fire = fire or GamepadButtonDown(1, "x")
    end
    return {turn = math.max(-1, math.min(1, turn)), thrust = thrust, fire = fire}
end

local function LoseLife()
    effects.Blast(ship.x, ship.y, 1.5)
    sounds.Play(sounds.boom, ship.x - world.cameraX)
    game.lives = game.lives - 1
    if game.lives == 0 then
        game.message = "Game over. Enter or Start: again"
    else
        ship.Reset(ship.x, ship.y)
    end
end

function keypressed(_, name) if name == "Enter" and game.lives == 0 then NewGame() end end
function gamepadpressed(_, button) if button == "start" and game.lives == 0 then NewGame() end end

function update(dt)
    dt = math.min(dt, 0.05) -- a stalled frame must not fling the ship through a rock
    time = time + dt
    hazards.Update(dt, world, ship)
    effects.Update(dt)
    if game.lives == 0 then return end
    local controls = Controls()
    ship.Update(dt, controls, world)
    reload = reload - dt
    if controls.fire and reload <= 0 then
        effects.Fire(ship.Muzzle())
        sounds.Play(sounds.shot, ship.x - world.cameraX)
        reload = 0.2
    end
    for i = #effects.shots, 1, -1 do -- a shot breaks the rock it hits
        local shot = effects.shots[i]
        local hit = hazards.RockAt(shot.x, shot.y)
        if hit then
            local rock = table.remove(hazards.rocks, hit)
            table.remove(effects.shots, i)
            effects.Blast(rock.x, rock.y, rock.size)
            sounds.Play(sounds.boom, rock.x - world.cameraX)
            local x, y = world.Somewhere(ship.x, ship.y, 500)
            hazards.NewRock(x, y, 40 + 15 * game.wave)
            game.score = game.score + 10
        end
    end
    local picked = crystals.PickUp(ship.x, ship.y)
    if picked > 0 then
        game.score = game.score + 100 * picked
        sounds.Play(sounds.chime, ship.x - world.cameraX)
        if #crystals == 0 then
            game.message = "Wave cleared!"
            NewWave()
        end
    end
    if ship.shielded == 0 and (hazards.RockHitBy(game.shipPicture, ship) or
                               hazards.DroneTouches(game.shipPicture, ship)) then
        LoseLife()
    end
end

function draw()
    SetBlendMode(3)
    world.Follow(ship.x, ship.y, 640, kFieldHeight)
    PushTransform() -- the window's, for the panel after the field
    SetViewport(0, 0, 640, kFieldHeight) -- the field is clipped above the panel
    SetOrigin(-world.cameraX, -world.cameraY) -- from here on, positions are the level's
    world.Draw(640, kFieldHeight)
    crystals.Draw(time)
    hazards.Draw()
    if game.lives > 0 then ship.Draw(game.shipPicture, time) end
    effects.Draw()
    PopTransform()
    hud.Draw(game, kFieldHeight)
end
