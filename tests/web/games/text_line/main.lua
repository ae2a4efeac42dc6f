-- One line of white text in the default font at 20 pixels, its baseline at
-- (10, 30), on black; its pen advance goes to the console once.
window = {width = 200, height = 48}

local font

function load()
    font = LoadFont("", 20)
    print("text width " .. TextWidth(font, "Hello, web"))
end

function draw()
    SetBlendMode(3)
    SetDrawColor(255, 255, 255)
    DrawText(font, "Hello, web", 10, 30)
end
