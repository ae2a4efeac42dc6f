-- Pictures drawn into, in the page as on the desktop, over the grey clear
-- colour, all alpha-blended: the runner's picture (64 x 96, unfiltered) at
-- (0, 0); the same drawn into a canvas, which is drawn at (70, 0); a grab of
-- (0, 0, 64, 96) drawn at (140, 0); the canvas's part 20 x 30 from (10, 20)
-- at (210, 0); a red square at half alpha drawn into a transparent canvas,
-- which is drawn at (210, 40), beside the same square drawn straight at
-- (240, 40); and a canvas filled blue, then cleared, drawn at (210, 70).
window = {width = 280, height = 100}

local whole, canvas, faded, cleared

function load()
    SetClearColor(100, 100, 100)
    whole = assert(LoadPicture(ExecutableFolder() .. "/Lawyer Anims/Face Down.png", 0))
    canvas = assert(CreateCanvas(64, 96, 0))
    faded = assert(CreateCanvas(20, 20, 0))
    cleared = assert(CreateCanvas(20, 20, 0))
end

function draw()
    SetBlendMode(3)
    DrawPicture(whole, 0, 0)
    SetDrawTarget(canvas)
    ClearFrame()
    DrawPicture(whole, 0, 0)
    SetDrawTarget(faded)
    ClearFrame()
    SetDrawAlpha(0.5)
    SetDrawColor(255, 0, 0)
    DrawRectangle(0, 0, 20, 20)
    SetDrawTarget(cleared)
    SetDrawAlpha(1)
    SetDrawColor(0, 0, 255)
    DrawRectangle(0, 0, 20, 20)
    ClearFrame()
    SetDrawTarget(nil)
    SetDrawAlpha(0.5)
    SetDrawColor(255, 0, 0)
    DrawRectangle(240, 40, 20, 20)
    SetDrawAlpha(1)
    SetDrawColor(255, 255, 255)
    DrawPicture(faded, 210, 40)
    DrawPicture(cleared, 210, 70)
    DrawPicture(canvas, 70, 0)
    DrawPictureRect(canvas, 210, 0, 10, 20, 20, 30)
    DrawPicture(GrabPicture(0, 0, 64, 96, 0), 140, 0)
end
