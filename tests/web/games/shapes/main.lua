-- Shapes and the transform in (255, 0, 0) over (100, 100, 100): a 20 x 20
-- square at (20, 10) through the origin (30, 20), turned 45 degrees about
-- that corner (its centre falls at (20, 24.1)), an oval in the box (60, 10) to
-- (100, 30), a rectangle outline (110, 5) to (140, 35), a point at
-- (150, 20), and a rectangle (140, 30) to (160, 40) seen through the
-- viewport (150, 30) to (160, 40); below, an oval's outline 3 wide in the
-- box (10, 42) to (50, 58), a triangle's outline 2 wide through (70, 44),
-- (100, 44) and (85, 58), and a line 3 wide from (110, 45) right to
-- (150, 45) and down to (150, 57).
window = {width = 160, height = 60}

function load() SetClearColor(100, 100, 100) end

function draw()
    SetDrawColor(255, 0, 0)
    SetOrigin(30, 20)
    SetRotation(45)
    DrawRectangle(-10, -10, 20, 20)
    SetRotation(0)
    SetOrigin(0, 0)
    DrawOval(60, 10, 40, 20)
    DrawRectangleOutline(110, 5, 30, 30)
    DrawPoint(150, 20)
    SetViewport(150, 30, 10, 10)
    DrawRectangle(140, 30, 20, 10)
    SetViewport(0, 0, 160, 60)
    SetLineWidth(3)
    DrawOvalOutline(10, 42, 40, 16)
    SetLineWidth(2)
    DrawPolygonOutline(70, 44, {0, 0, 30, 0, 15, 14})
    SetLineWidth(3)
    DrawPolyline({110, 45, 150, 45, 150, 57})
    SetLineWidth(1)
end
