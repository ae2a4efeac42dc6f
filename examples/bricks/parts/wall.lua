-- The wall of bricks: rows of them, each gone once the ball hits it.
local Wall = {}
Wall.__index = Wall

function Wall.new(columns, rows, width, height)
    local wall = setmetatable({bricks = {}, width = width, height = height}, Wall)
    local left = (480 - columns * width) / 2
    for row = 1, rows do
        for column = 1, columns do
            wall.bricks[#wall.bricks + 1] = {x = left + (column - 1) * width, y = 40 + row * height, row = row}
        end
    end
    return wall
end

-- The points the ball scored this frame: a brick it touches is gone and
-- sends it back.
function Wall:Hit(ball)
    for i, brick in ipairs(self.bricks) do
        if ball.x > brick.x and ball.x < brick.x + self.width and ball.y > brick.y and ball.y < brick.y + self.height then
            table.remove(self.bricks, i)
            ball.vy = -ball.vy
            return 10 * (5 - brick.row)
        end
    end
    return 0
end

function Wall:Cleared() return #self.bricks == 0 end

function Wall:Draw()
    for _, brick in ipairs(self.bricks) do
        SetDrawColor(80 + brick.row * 40, 120, 220 - brick.row * 30)
        DrawRectangle(brick.x + 1, brick.y + 1, self.width - 2, self.height - 2)
    end
end

return Wall
