-- A small brick breaker in three modules: the paddle and ball, the wall of
-- bricks, and the high score kept in the game's save folder.
-- Left and Right (or the mouse) move the paddle, Space or a click serves,
-- P pauses, Q quits.
window = {width = 480, height = 360, title = "Bricks"}

local Ball = require "parts.ball"
local Wall = require "parts.wall"
local Score = require "score"

local font, ball, wall, paused

local function newRound()
    ball = Ball.new(240, 330)
    wall = Wall.new(8, 4, 56, 16)
    Score.points = 0
end

function load()
    SetClearColor(20, 24, 36)
    font = LoadFont("", 16)
    Score.Load()
    newRound()
end

function keypressed(key, name)
    if name == "Space" then ball:Serve() end
    if name == "P" then paused = not paused end
    if name == "Q" then Quit() end
end

function mousepressed(x, y, button)
    if button == 1 then ball:Serve() end
end

function quit()
    Score.Save() -- the high score outlives the game
end

function update(dt)
    if paused then return end
    local steer = 0
    if KeyIsDown("left") then steer = steer - 1 end
    if KeyIsDown("right") then steer = steer + 1 end
    ball:Steer(steer, dt, MousePosX())
    ball:Move(dt)
    Score.Add(wall:Hit(ball))
    if ball.lost or wall:Cleared() then
        Score.Save()
        newRound()
    end
end

function draw()
    wall:Draw()
    ball:Draw()
    SetDrawColor(255, 255, 255)
    DrawText(font, "Score " .. Score.points .. "   Best " .. Score.best, 12, 12)
    if paused then DrawText(font, "Paused: P goes on", 180, 200) end
end
