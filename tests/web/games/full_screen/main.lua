-- Asks for full screen from the start, and says on the console whether it
-- is, whenever that changes.
window = {width = 160, height = 120, fullscreen = true}

local said

function update()
    local full = "full " .. tostring(IsFullScreen())
    if full ~= said then
        said = full
        print(full)
    end
end

function draw() end
