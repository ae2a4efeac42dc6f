-- A resizable 160 x 120 frame scaled by whole multiples: says on the console
-- its sizes when they change, resizes and clicks (in frame pixels). Keys 1,
-- 2 and 3 scale it "fit", "none" and "whole"; F turns full screen on or off.
window = {width = 160, height = 120, resizable = true, scale = "whole"}

local said = ""

function keypressed(key)
    if key == 49 then SetWindowOptions{scale = "fit"} end
    if key == 50 then SetWindowOptions{scale = "none"} end
    if key == 51 then SetWindowOptions{scale = "whole"} end
    if key == 70 then SetFullScreen(not IsFullScreen()) end
end

function resize(width, height) print("resize " .. width .. " " .. height) end
function mousepressed(x, y, button) print("mouse " .. x .. " " .. y .. " " .. button .. " at " .. MousePosX() .. " " .. MousePosY()) end

function update()
    local sizes = string.format("frame %d %d window %d %d drawable %d %d full %s", GraphicsWidth(), GraphicsHeight(),
        WindowWidth(), WindowHeight(), DrawableWidth(), DrawableHeight(), tostring(IsFullScreen()))
    if sizes ~= said then
        said = sizes
        print(sizes)
    end
end

function draw()
    SetClearColor(0, 0, 80)
    SetDrawColor(255, 255, 0)
    DrawRectangle(0, 0, 10, 10)
end
