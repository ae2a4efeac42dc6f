-- Steers the Lawyer round the corners of a rectangle, resting a moment at
-- each. The program calls steer(x, y, seconds) once a frame with where the
-- Lawyer stands and the seconds since the last frame; it answers by calling
-- run(angle) (whole degrees, 0 right, 90 down) or stand().

local corners = {{140, 120}, {500, 120}, {500, 400}, {140, 400}}
local target = 1
local resting = 0

function steer(x, y, seconds)
  if resting > 0 then
    resting = resting - seconds
    stand()
    return
  end
  local dx, dy = corners[target][1] - x, corners[target][2] - y
  if math.abs(dx) < 6 and math.abs(dy) < 6 then
    target = target % #corners + 1
    resting = 0.6
    stand()
    return
  end
  -- Straight along an axis once the other is done, else diagonally.
  local sx = math.abs(dx) < 6 and 0 or (dx > 0 and 1 or -1)
  local sy = math.abs(dy) < 6 and 0 or (dy > 0 and 1 or -1)
  run(math.floor(math.deg(math.atan(sy, sx)) + 360.5) % 360)
end
