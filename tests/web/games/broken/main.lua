-- A game whose load fails: the runner shows its error screen.
window = {width = 320, height = 240}

function load()
    local missing = nil
    return missing.field
end
