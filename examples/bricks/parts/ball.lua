-- The paddle and the ball that bounces off it.
local Ball = {}
Ball.__index = Ball

local kPaddleWidth, kSpeed = 72, 260

function Ball.new(x, y)
    return setmetatable({x = x, y = y - 12, vx = 0, vy = 0, paddle = x, lastMouse = nil, lost = false}, Ball)
end

function Ball:Serve()
    if self.vy == 0 then self.vx, self.vy = kSpeed * 0.6, -kSpeed end
end

-- Keys move the paddle; so does the mouse, once it moves.
function Ball:Steer(direction, dt, mouseX)
    self.paddle = self.paddle + direction * 360 * dt
    if mouseX ~= self.lastMouse and self.lastMouse ~= nil then self.paddle = mouseX end
    self.lastMouse = mouseX
    self.paddle = math.max(kPaddleWidth / 2, math.min(480 - kPaddleWidth / 2, self.paddle))
end

function Ball:Move(dt)
    if self.vy == 0 then
        self.x = self.paddle -- waits on the paddle to be served
        return
    end
    self.x, self.y = self.x + self.vx * dt, self.y + self.vy * dt
    if self.x < 4 and self.vx < 0 or self.x > 476 and self.vx > 0 then self.vx = -self.vx end
    if self.y < 4 and self.vy < 0 then self.vy = -self.vy end
    if self.vy > 0 and self.y > 326 and self.y < 336 and math.abs(self.x - self.paddle) < kPaddleWidth / 2 then
        self.vy = -self.vy
        self.vx = (self.x - self.paddle) / (kPaddleWidth / 2) * kSpeed
    end
    self.lost = self.y > 370
end

function Ball:Draw()
    SetDrawColor(230, 230, 240)
    DrawRectangle(self.paddle - kPaddleWidth / 2, 336, kPaddleWidth, 8)
    SetDrawColor(250, 200, 80)
    DrawRectangle(self.x - 4, self.y - 4, 8, 8)
end

return Ball
