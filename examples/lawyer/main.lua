-- The Lawyer demo as a game script: the Scene and the Lawyer, written on the
-- toolkit's bindings. Run it with `play examples/lawyer`.

window = {width = 640, height = 512, hertz = 60}

-- Seconds since the last frame, as update(dt) hands it over.
local deltaTime = 0.0

-- The Lawyer's position is kept in single precision, as the toolkit keeps it.
local function single(value)
    return (string.unpack("f", string.pack("f", value)))
end

-- The pictures beside the game, or else the ones the build draws beside the runner.
local function PictureFolder()
    local folder = "Lawyer Anims"
    if #ListFolder(folder, 1) == 0 then
        folder = ExecutableFolder() .. "/Lawyer Anims"
    end
    return folder
end

-- The eight run animations in the order they are made and updated, with
-- the base names of their frames.
local runs = {
    {"runUp", "Run Up"}, {"runDown", "Run Down"}, {"runLeft", "Run Left"}, {"runRight", "Run Right"},
    {"runUpRight", "Run Up Right"}, {"runUpLeft", "Run Up Left"},
    {"runDownRight", "Run Down Right"}, {"runDownLeft", "Run Down Left"},
}

-- Each facing angle's run animation and still picture.
local directions = {
    [0] = {"runRight", "Face Right"}, [45] = {"runDownRight", "Face Down Right"},
    [90] = {"runDown", "Face Down"}, [135] = {"runDownLeft", "Face Down Left"},
    [180] = {"runLeft", "Face Left"}, [225] = {"runUpLeft", "Face Up Left"},
    [270] = {"runUp", "Face Up"}, [315] = {"runUpRight", "Face Up Right"},
}

local Lawyer = {}
Lawyer.__index = Lawyer

function Lawyer.Create(x, y, scene)
    local lawyer = setmetatable({x = single(x), y = single(y), angle = 0, speed = 400.0, moving = 0}, Lawyer)
    lawyer.scene = scene
    lawyer.pile = GraphicPile.Create()
    LoadFolder(PictureFolder(), lawyer.pile)
    lawyer:CreateAnims()
    return lawyer
end

function Lawyer:CreateAnims()
    for _, run in ipairs(runs) do
        self[run[1]] = Animation.Create(run[2], self.pile, 1, 1 / 30)
        self[run[1]]:Play()
    end
end

function Lawyer:Update()
    self.moving = 0
    self:Move()
    for _, run in ipairs(runs) do
        self[run[1]]:Update()
    end
end

function Lawyer:Move()
    -- A key the scene's table does not hold counts as not held.
    local keys = self.scene and self.scene.keys or {}
    local function held(i)
        return keys[i] ~= nil and KeyIsDown(keys[i])
    end
    if held(1) then self.angle, self.moving = 270, 1 end
    if held(2) then self.angle, self.moving = 0, 1 end
    if held(3) then self.angle, self.moving = 90, 1 end
    if held(4) then self.angle, self.moving = 180, 1 end
    if held(1) and held(2) then self.angle, self.moving = 315, 1 end
    if held(1) and held(4) then self.angle, self.moving = 225, 1 end
    if held(3) and held(2) then self.angle, self.moving = 45, 1 end
    if held(3) and held(4) then self.angle, self.moving = 135, 1 end

    local step = self.speed * self.moving
    self.x = single(self.x + step * CosDegrees(self.angle) * deltaTime)
    self.y = single(self.y + step * SinDegrees(self.angle) * deltaTime)
end

function Lawyer:Draw(x, y)
    self:Render(x, y)
end

function Lawyer:Render(x, y)
    if self.angle >= 360 then self.angle = self.angle - 360 end
    local direction = directions[self.angle]
    if direction == nil then return end
    if self.moving ~= 0 then
        -- Animation:Draw takes whole pixels, cut toward zero.
        self[direction[1]]:Draw(self.x + x, self.y + y)
        return
    end
    DrawPicture(self.pile:GetByName(direction[2]), self.x + x, self.y + y, 0)
end

local Scene = {}
Scene.__index = Scene

function Scene.Create()
    local scene = setmetatable({}, Scene)
    scene.lawyer = Lawyer.Create(320, 240, scene)
    scene.keys = {38, 39, 40, 37} -- up, right, down, left
    return scene
end

function Scene:Update()
    self.lawyer:Update()
end

function Scene:Draw(x, y)
    SetBlendMode(3)
    self.lawyer:Draw(x, y)
end

local scene

function load()
    -- Opening the window reset the clear colour to black.
    SetClearColor(155, 155, 155)
    scene = Scene.Create()
end

function update(dt)
    deltaTime = dt
    scene:Update()
end

function draw()
    scene:Draw(0, 0)
end
