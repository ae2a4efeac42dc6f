-- Shots (small circles) and explosions: a flash that grows as it fades
-- (SetScale, drawn additive) around a ring of sparks.
local effects = {shots = {}, blasts = {}}

local flash
local kBlastTime = 0.6

function effects.Load(flashPixels)
    flash = assert(LoadPicture(flashPixels))
    CentreHandle(flash)
end

function effects.Fire(x, y, vx, vy) table.insert(effects.shots, {x = x, y = y, vx = vx, vy = vy, life = 1}) end
function effects.Blast(x, y, size) table.insert(effects.blasts, {x = x, y = y, size = size, age = 0}) end

function effects.Update(dt)
    for i = #effects.shots, 1, -1 do
        local shot = effects.shots[i]
        shot.x, shot.y, shot.life = shot.x + shot.vx * dt, shot.y + shot.vy * dt, shot.life - dt
        if shot.life <= 0 then table.remove(effects.shots, i) end
    end
    for i = #effects.blasts, 1, -1 do
        local blast = effects.blasts[i]
        blast.age = blast.age + dt
        if blast.age >= kBlastTime then table.remove(effects.blasts, i) end
    end
end

function effects.Draw()
    SetDrawColor(255, 255, 160)
    for _, shot in ipairs(effects.shots) do DrawOval(shot.x - 3, shot.y - 3, 6, 6) end
    SetBlendMode(4) -- additive: light adds up
    for _, blast in ipairs(effects.blasts) do
        local through = blast.age / kBlastTime
        SetDrawAlpha(1 - through)
        SetDrawColor(255, 255, 255)
        SetScale(blast.size * (1 + 4 * through), blast.size * (1 + 4 * through))
        DrawPicture(flash, blast.x, blast.y)
        SetScale(1, 1)
        SetDrawColor(255, 180, 80)
        for spark = 0, 7 do
            local reach = blast.size * 80 * through
            local angle = spark * 45 + 20 * blast.size
            DrawOval(blast.x + reach * CosDegrees(angle) - 2, blast.y + reach * SinDegrees(angle) - 2, 4, 4)
        end
    end
    SetDrawAlpha(1)
    SetBlendMode(3)
end

return effects
