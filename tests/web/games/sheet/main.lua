-- A picture of the runner's (64 x 96, unfiltered) drawn whole at (0, 0);
-- the same file as a sheet of six 32 x 32 cells, frame k at (80 + 36 k, 0);
-- and its part 40 x 50 at (10, 20) through DrawPictureRect at (80, 40).
-- Drawn solid, so that every pixel shows its texel as it is.
window = {width = 300, height = 100}

local whole, sheet

function load()
    SetClearColor(100, 100, 100)
    local path = ExecutableFolder() .. "/Lawyer Anims/Face Down.png"
    whole = assert(LoadPicture(path, 0))
    sheet = assert(LoadAnimPicture(path, 32, 32, 0, 6, 0))
end

function draw()
    SetBlendMode(2)
    DrawPicture(whole, 0, 0)
    for k = 0, FrameCount(sheet) - 1 do
        DrawPicture(sheet, 80 + 36 * k, 0, k)
    end
    DrawPictureRect(whole, 80, 40, 10, 20, 40, 50)
end
