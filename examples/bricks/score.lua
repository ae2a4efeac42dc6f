-- The score, and the best one kept in the game's save folder.
local Score = {points = 0, best = 0}

local function path() return SaveFolder() .. "best.txt" end

function Score.Load()
    local file = io.open(path())
    if file then
        Score.best = tonumber(file:read("l")) or 0
        file:close()
    end
end

function Score.Add(points)
    Score.points = Score.points + points
    Score.best = math.max(Score.best, Score.points)
end

function Score.Save()
    local file = assert(io.open(path(), "w"))
    file:write(Score.best, "\n")
    file:close()
end

return Score
