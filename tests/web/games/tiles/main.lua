-- A picture too wide for an atlas page (4200 x 8, unfiltered, the runner's
-- picture resized), which goes into tiles 2046 pixels wide, against the same
-- pixels as a sheet of three 1400 x 8 cells, each on a page. The whole
-- picture at (-1950, 0) shows its pixels 1950 to 2149, across the seam
-- between its first two tiles (at x 96); cell 1 (its pixels 1400 to 2799)
-- at (-550, 10) shows the same pixels.
window = {width = 200, height = 20}

local whole, cells

function load()
    SetClearColor(100, 100, 100)
    local pixels = assert(LoadPixels(ExecutableFolder() .. "/Lawyer Anims/Face Down.png"))
    local wide = assert(ResizePixels(pixels, 4200, 8))
    whole = assert(LoadPicture(wide, 0))
    cells = assert(LoadAnimPicture(wide, 1400, 8, 0, 3, 0))
end

function draw()
    SetBlendMode(2)
    DrawPicture(whole, -1950, 0)
    DrawPicture(cells, -550, 10, 1)
end
