-- Says on the console what the gamepads, typed text and the focus bring:
-- each callback a line, and from update what the queries answer when it
-- changes. F2 starts text input, F3 stops it, F4 hides or shows the
-- pointer; the y button shakes its pad.
-- Its canvas keeps its size.
window = {width = 64, height = 48}

local said = {}
-- A line for `what` when its text changed since it was last said.
local function sayChanged(what, text)
    if said[what] ~= text then
        said[what] = text
        print(text)
    end
end

function keypressed(key)
    if key == 113 then
        StartTextInput()
        print("text on")
    elseif key == 114 then
        StopTextInput()
        print("text off")
    elseif key == 115 then
        SetMouseVisible(not IsMouseVisible())
        print("pointer " .. tostring(IsMouseVisible()))
    end
end

function textinput(text) print("textinput " .. text) end
function mousepressed(x, y, button) print("mouse " .. x .. " " .. y .. " " .. button) end
function mousemoved(x, y, dx, dy) print("moved " .. x .. " " .. y .. " by " .. dx .. " " .. dy) end
function focus(has) print("focus " .. tostring(has)) end

function gamepadadded(pad) print("added " .. pad .. " " .. GamepadName(pad) .. ", count " .. GamepadCount()) end
function gamepadremoved(pad) print("removed " .. pad .. ", count " .. GamepadCount()) end
function gamepadreleased(pad, button) print("released " .. pad .. " " .. button) end
function gamepadpressed(pad, button)
    print("pressed " .. pad .. " " .. button .. ", down " .. tostring(GamepadButtonDown(pad, button)))
    if button == "y" then print("rumble " .. pad .. " " .. tostring(GamepadRumble(pad, 0.25, 0.75, 100))) end
end

function update()
    local typed = TypedText()
    if typed ~= "" then print("typed " .. typed) end
    sayChanged("focus", "HasFocus " .. tostring(HasFocus()))
    for pad = 1, 3 do
        if GamepadConnected(pad) then
            sayChanged("axes" .. pad, string.format("axes %d %.2f %.2f %.2f %.2f %.2f", pad, GamepadAxis(pad, "leftx"),
                GamepadAxis(pad, "lefty"), GamepadAxis(pad, "rightx"), GamepadAxis(pad, "righty"),
                GamepadAxis(pad, "triggerright")))
            sayChanged("hits" .. pad, "hits " .. pad .. " a " .. GamepadButtonHit(pad, "a"))
        end
    end
end

function draw() end
