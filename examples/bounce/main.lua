window = {width = 640, height = 512, title = "Bounce"}

local font, trail, x, y, vx, vy

function load()
    SetClearColor(30, 30, 46)
    font = LoadFont("", 20)
    -- The ball's trail: a picture the size of the window, drawn into each
    -- frame and faded a little before.
    trail = assert(CreateCanvas(640, 512))
    SetDrawTarget(trail)
    SetDrawColor(30, 30, 46)
    DrawRectangle(0, 0, 640, 512)
    SetDrawTarget(nil)
    x, y, vx, vy = 304, 240, 180, 120
end

function update(dt)
    if KeyIsDown("left") then vx = vx - 400 * dt end
    if KeyIsDown("right") then vx = vx + 400 * dt end
    x, y = x + vx * dt, y + vy * dt
    if x < 0 and vx < 0 or x > 608 and vx > 0 then vx = -vx end
    if y < 48 and vy < 0 or y > 480 and vy > 0 then vy = -vy end
end

function draw()
    SetDrawTarget(trail)
    SetBlendMode(3)
    SetDrawAlpha(0.5)
    SetDrawColor(30, 30, 46)
    DrawRectangle(0, 0, 640, 512)
    SetDrawAlpha(1)
    SetDrawColor(250, 180, 60)
    DrawRectangle(x, y, 32, 32)
    SetDrawTarget(nil)
    SetDrawColor(255, 255, 255)
    DrawPicture(trail, 0, 0)
    DrawText(font, "Left and Right steer. Edit main.lua and save.", 16, 32)
end
