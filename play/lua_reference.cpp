/*
 * Builds the Markdown reference of what a game script can call, and checks the hand-written notes
 * behind it. What is listed comes from a live script engine: its globals, less those a bare engine
 * has, are gathered into sorted sets, and the notes table is looked up by name to fill in
 * arguments, results and remarks. A name without a note is still listed with stock words, so the
 * page follows the bindings even where the notes lag. The check runs the other way, from the notes
 * to the engine, and returns the notes that match nothing. The callbacks are a fixed list instead,
 * because the game defines those and no engine holds them.
 */
#include "play/lua_reference.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <lua.hpp>

#include "bindings/toolkit_bindings.h"
#include "play/game_library.h"
#include "script/script_engine.h"

namespace lawyer2d {

namespace {

// The words for a name: "Name" for a global, "Table.Name" for a type
// function, "Table:Name" for a method.
struct LuaDoc {
    // A field is spelled like a type function, with a dot ("Color.r"), though the page shows it as
    // `object.r`. The lookup is exact, so letter case and the separator both count.
    const char* name;
    // Pasted as it stands between the parentheses of the call; "" gives `Name()`. It stays "" for
    // a field, whose row has no parentheses.
    const char* arguments;
    // "" when nothing is returned. For a field it is the kind of value held and goes into the
    // "value" column.
    const char* returns;
    // Written unescaped into a Markdown table cell: backticks work as code marks, but a line break
    // or a vertical bar would split the row. "" leaves the cell blank.
    const char* about;
};

// The grouping and order here serve whoever edits the table; the page is ordered by the sorted
// sets in Registered. An entry whose name is not registered never reaches the page, and
// LuaDocsOfNothing reports it. When a binding is renamed, its entry must be renamed too, or the
// page falls back to "..." for the arguments.
const LuaDoc kLuaDocs[] = {
    // Window and frame
    {"OpenGraphics", "width, height, depth, hertz", "", "opens the window (depth 0) or full screen; `play` does it"},
    {"SetWindowTitle", "text", "", "the window's title"},
    {"PresentFrame", "", "", "shows the frame, paced to the rate; `play` does it"},
    {"ClearFrame", "", "", "fills the frame with the clear colour; `play` does it"},
    // Drawing
    {"SetClearColor", "r, g, b", "", "0-255 each"},
    {"SetDrawColor", "r, g, b", "", "tints everything drawn after it"},
    {"SetBlendMode", "mode", "", "1 mask, 2 solid, 3 alpha, 4 additive, 5 multiply"},
    {"SetDrawAlpha", "alpha", "", "0 to 1"},
    {"SetLineWidth", "width", "", "in pixels"},
    // Shapes
    {"DrawOval", "x, y, width, height", "", "filled, inside the rectangle"},
    {"DrawOvalOutline", "x, y, width, height", "", "the line width thick, inside the oval DrawOval fills"},
    {"DrawRectangleOutline", "x, y, width, height", "", "the line width thick, inside the rectangle"},
    {"DrawPoint", "x, y", "", "the one pixel (x, y) falls in"},
    {"DrawPolygon", "x, y, points", "",
     "filled, convex or concave; `points` the corners' offsets from (x, y), a table {x1, y1, x2, y2, ...} or the "
     "numbers themselves; at most 1024 corners"},
    {"DrawPolygonOutline", "x, y, points", "",
     "the outline of the polygon DrawPolygon fills, the line width thick, centred on its edges; corners mitred, and "
     "bevelled where the miter would reach past two line widths; its sides faded with SetLineSmooth"},
    {"DrawPolyline", "points", "",
     "a line the line width thick through the points, a table {x1, y1, x2, y2, ...} or the numbers themselves (at "
     "most 1024), joined as DrawPolygonOutline's corners, cut square at its ends; turned about its first point"},
    // Sprite sheets
    {"LoadAnimPicture", "path or pixels, cellWidth, cellHeight, firstCell, cellCount, flags", "picture, or nil and why",
     "cells read left to right, top to bottom, from 0; DrawPicture's frame picks one"},
    {"FrameCount", "picture", "number", "1 for a plain picture"},
    // The drawing transform
    {"SetRotation", "degrees", "", "clockwise; pictures, rectangles and text turn about the point they are drawn at"},
    {"GetRotation", "", "number", ""},
    {"SetScale", "sx, sy", "", "about the same point; a negative scale mirrors"},
    {"GetScaleX", "", "number", ""},
    {"GetScaleY", "", "number", ""},
    {"SetOrigin", "x, y", "", "added to every position drawn: a camera"},
    {"GetOriginX", "", "number", ""},
    {"GetOriginY", "", "number", ""},
    {"SetViewport", "x, y, width, height", "", "everything drawn is clipped to it; `OpenGraphics` resets all four"},
    {"PushTransform", "", "", "keeps rotation, scale, origin and viewport for the matching `PopTransform`; 64 at most"},
    {"PopTransform", "", "", "gives back the last kept; none kept is the toolkit's error"},
    {"ResetTransform", "", "", "no rotation or scale, origin (0, 0), the whole window, nothing kept"},
    {"GetViewportX", "", "number", ""},
    {"GetViewportY", "", "number", ""},
    {"GetViewportWidth", "", "number", ""},
    {"GetViewportHeight", "", "number", ""},
    {"SetLineSmooth", "on", "", "a boolean or a number"},
    {"DrawRectangle", "x, y, width, height", "", "filled, top-left at (x, y)"},
    {"DrawLineSegment", "x1, y1, x2, y2, lastPixel", "",
     "`lastPixel` 0 (or left out) leaves out the end pixel, so segments drawn end to end cover each shared corner "
     "once; 1 draws it too"},
    {"DrawPicture", "picture, x, y, frame, degrees, sx, sy", "",
     "the picture's handle on (x, y); `frame` 0 (or left out) for a plain picture, 0 to `FrameCount(picture) - 1` for "
     "a sheet's; any other is the toolkit's error; `degrees`, `sx`, `sy` (0, 1 and `sx` when left out) turn and "
     "scale the picture about its handle after the rotation and scale set (LÖVE's `draw(img, x, y, r, sx, sy)`)"},
    {"DrawPictureRect", "picture, x, y, sx, sy, sw, sh", "",
     "the part sw x sh from (sx, sy) of the picture (a tile), drawn as a picture of that size with the picture's "
     "handle; a part not wholly inside the picture is the toolkit's error"},
    // Pictures drawn into
    {"CreateCanvas", "width, height, flags", "picture, or nil and why",
     "a transparent picture drawing can go into, drawn like any other; of the flags only filtering (2) counts"},
    {"SetDrawTarget", "canvas", "",
     "drawing (and ClearFrame, which makes it transparent) goes into the canvas, or the window for nil; under the "
     "same state, in its pixels; `OpenGraphics`, and the end of each frame, go back to the window; drawing a "
     "canvas into itself is the toolkit's error"},
    {"GetDrawTarget", "", "picture or nil", "nil while drawing goes into the window"},
    {"GrabPicture", "x, y, width, height, flags", "picture, or nil and why",
     "the window's pixels there as drawn so far this frame; transparent where the rectangle lies outside the window"},
    // Pictures
    {"LoadPicture", "path or pixels, flags", "picture, or nil and why",
     "PNG, JPEG, BMP, TGA; the flags added together: `kPictureMasked` (1), `kPictureFiltered` (2), "
     "`kPictureCollidable` (4)"},
    {"CentreHandle", "picture", "", "the handle to the picture's middle"},
    {"LoadPixels", "path", "pixels, or nil and why", "decoded, not a picture yet"},
    {"ResizePixels", "pixels, width, height", "pixels, or nil and why", ""},
    {"CreatePixels", "width, height", "pixels, or nil and why", "all transparent, to be set pixel by pixel"},
    {"TPixmap:GetPixel", "x, y", "r, g, b, a", "0-255 each; (0, 0) the top-left pixel"},
    {"TPixmap:SetPixel", "x, y, r, g, b, [a]", "",
     "clamped to 0-255, `a` 255 when left out; an alpha below 255 makes `hasAlpha` true, so that masking leaves the "
     "pixel be; a pixel outside the pixmap is an error"},
    {"TPixmap:MapPixels", "fn", "",
     "each pixel, row by row, becomes `fn(x, y, r, g, b, a)` (r, g, b, a), as `SetPixel` sets it"},
    // Collisions
    {"PicturesOverlap", "a, x, y, [rotation, scaleX, scaleY, [frame,]] b, x, y, [rotation, scaleX, scaleY, [frame]]",
     "boolean",
     "whether the two pictures' rectangles share any area, each turned and scaled about its own handle; touching "
     "edges do not"},
    {"PicturesCollide", "a, x, y, [rotation, scaleX, scaleY, [frame,]] b, x, y, [rotation, scaleX, scaleY, [frame]]",
     "boolean",
     "whether pixels of both that show land on the same screen pixel; both loaded with the flag "
     "`kPictureCollidable` (4, added to the others), else \"Picture cannot collide\""},
    // Clock and input
    {"Milliseconds", "", "number", "the clock"},
    {"KeyWasHit", "key", "number", "presses since the last call for that key; `key` a code or a name"},
    {"KeyIsDown", "key", "boolean", "while held; `key` a code (37) or a name in any case (\"left\")"},
    {"KeyName", "code", "text", "`KeyName(37)` is \"Left\"; \"\" for none"},
    {"KeyCode", "name", "number", "`KeyCode(\"left\")` is 37; 0 for none"},
    {"MouseDown", "button", "boolean", "1 left, 2 middle, 3 right"},
    {"MousePosX", "", "number", "the pointer in the frame's pixels"},
    {"MousePosY", "", "number", ""},
    {"ConfirmDialog", "text, serious", "boolean", "true for OK"},
    {"SinDegrees", "angle", "number", ""},
    {"CosDegrees", "angle", "number", ""},
    // Files and the game
    {"ListFolder", "path, skipDots", "array of names", ""},
    {"BareFileName", "path", "text", "the name without folder and extension"},
    {"PrintLine", "text", "", "to standard output"},
    {"ExecutableFolder", "", "text", ""},
    {"Quit", "", "", "ends the game after this frame (`quit()` may decline)"},
    {"LastFailure", "", "message, cause; or nil",
     "the last toolkit failure raised into the script: a caught error's message is the exact message alone"},
    {"require", "name", "the module's value", "`require \"ui.menu\"` runs ui/menu.lua of the game folder once"},
    {"SaveFolder", "", "text", "the game's own folder for what it keeps, ending in \"/\"; made on first use"},
    // Assets
    {"LoadFolder", "folder, pile", "", "every .png, .jpg and .gif of the folder into the pile"},
    {"LoadFolderResized", "folder, pile, width, height", "", "the same, each picture resized"},
    {"GraphicPile.Create", "", "pile", ""},
    {"GraphicPile:GetByName", "name", "picture", "a name it lacks is the toolkit's error"},
    {"GraphicPile:GetByIndex", "index", "picture", "indices from 0"},
    {"GraphicPile:IndexOf", "name", "number", "-1 for none"},
    {"GraphicPile:AddFromFile", "name, path", "", ""},
    {"GraphicPile:AddResized", "name, path, width, height", "", ""},
    {"GraphicPile:ListNames", "", "", "to standard output"},
    // Animation
    {"Animation.Create", "name, pile, loop, frameTime", "animation", "frames \"name000\", \"name001\", ..."},
    {"Animation.ZeroPad", "number", "text", "three digits"},
    {"Animation:Update", "", "", "advances by the frame's seconds"},
    {"Animation:Draw", "x, y", "", ""},
    {"Animation:Play", "", "", ""},
    {"Animation:Stop", "", "", ""},
    {"Animation:Copy", "", "animation", ""},
    // Drawing records and the colour bars
    {"Color.Create", "r, g, b", "color", ""},
    {"Color.Load", "path", "color", "the first 12-byte record of the file"},
    {"Color:Set", "", "", "the draw colour"},
    {"Color:Save", "path", "", ""},
    {"Color:Copy", "", "color", ""},
    {"DrawStyle.Create", "r, g, b, blend, alpha, smooth", "style", ""},
    {"DrawStyle.Load", "path", "style", ""},
    {"DrawStyle.Apply", "r, g, b, blend, alpha, smooth", "", ""},
    {"DrawStyle:Set", "", "", ""},
    {"DrawStyle:Save", "path", "", ""},
    {"DrawStyle:Copy", "", "style", ""},
    {"DrawColorBars", "x, y, width, height, red, green, blue", "", ""},
    {"PickRed", "x, y, width, height, current", "number", "the level under the pointer, or `current`"},
    {"PickGreen", "x, y, width, height, current", "number", ""},
    {"PickBlue", "x, y, width, height, current", "number", ""},
    // The window beyond OpenGraphics
    {"SetWindowOptions", "{resizable, scale, minWidth, minHeight}", "",
     "the fields given change; scale \"fit\", \"whole\" or \"none\""},
    {"SetFullScreen", "on", "", "full screen at the desktop's size, or back"},
    {"IsFullScreen", "", "boolean", ""},
    {"HasFocus", "", "boolean", "the window has the keyboard focus"},
    {"GraphicsWidth", "", "number", "the frame the game draws in"},
    {"GraphicsHeight", "", "number", ""},
    {"WindowWidth", "", "number", "the window, in window coordinates"},
    {"WindowHeight", "", "number", ""},
    {"DrawableWidth", "", "number", "the window's drawable area, in pixels"},
    {"DrawableHeight", "", "number", ""},
    {"DesktopWidth", "", "number", ""},
    {"DesktopHeight", "", "number", ""},
    // Wheel, typed text, gamepads
    {"MouseWheelX", "", "number", "wheel steps since the last call, right positive"},
    {"MouseWheelY", "", "number", "wheel steps since the last call, away from the player positive"},
    {"TypedText", "", "text", "UTF-8 typed since the last call, between StartTextInput and StopTextInput"},
    {"StartTextInput", "", "", ""},
    {"StopTextInput", "", "", ""},
    {"GamepadCount", "", "number", "pads connected now"},
    {"GamepadConnected", "pad", "boolean", "pads are numbered from 1"},
    {"GamepadName", "pad", "text", "\"\" when not connected"},
    {"GamepadButtonDown", "pad, button", "boolean", "`button` a name (\"a\") or a number"},
    {"GamepadButtonHit", "pad, button", "number", "presses since the last call for that button"},
    {"GamepadAxis", "pad, axis", "number",
     "-1 to 1 for the sticks, 0 to 1 for the triggers; `axis` a name or a number"},
    {"SetGamepadDeadZone", "zone", "", "0 to 0.9"},
    {"GamepadRumble", "pad, low, high, milliseconds", "boolean", "true when the pad can"},
    // Sound
    {"SoundAvailable", "", "boolean", "whether sound plays on this machine"},
    {"LoadSound", "path", "sound, or nil and why", "decoded whole, for effects"},
    {"PlaySound", "sound, volume, pan, pitch, looping", "voice", "volume 1, pan 0, pitch 1 when left out"},
    {"LoadMusic", "path", "music, or nil and why", "streamed as it plays"},
    {"SetMasterVolume", "volume", "", ""},
    {"MasterVolume", "", "number", ""},
    {"LoadSoundFolder", "folder, pile", "", "every sound file of the folder into the pile"},
    {"SoundPile.Create", "", "pile", ""},
    {"SoundPile:AddFromFile", "name, path", "", ""},
    {"SoundPile:GetByName", "name", "sound", ""},
    {"SoundPile:GetByIndex", "index", "sound", "indices from 0"},
    {"SoundPile:IndexOf", "name", "number", "-1 for none"},
    {"TSound:Length", "", "number", "seconds"},
    {"TSound:Play", "volume, pan, pitch, looping", "voice", "as PlaySound"},
    {"TVoice:Stop", "", "", ""},
    {"TVoice:Pause", "", "", ""},
    {"TVoice:Resume", "", "", ""},
    {"TVoice:IsPlaying", "", "boolean", ""},
    {"TVoice:IsPaused", "", "boolean", ""},
    {"TVoice:Position", "", "number", "seconds"},
    {"TVoice:Length", "", "number", "seconds"},
    {"TVoice:SetVolume", "volume", "", ""},
    {"TVoice:SetPan", "pan", "", "-1 left to 1 right"},
    {"TVoice:SetPitch", "pitch", "", ""},
    {"TVoice:SetLooping", "on", "", ""},
    {"TMusic:Play", "", "", ""},
    {"TMusic:Stop", "", "", ""},
    {"TMusic:Pause", "", "", ""},
    {"TMusic:Resume", "", "", ""},
    {"TMusic:IsPlaying", "", "boolean", ""},
    {"TMusic:IsPaused", "", "boolean", ""},
    {"TMusic:Position", "", "number", "seconds"},
    {"TMusic:Length", "", "number", "seconds"},
    {"TMusic:Seek", "seconds", "", ""},
    {"TMusic:Volume", "", "number", ""},
    {"TMusic:SetVolume", "volume", "", ""},
    {"TMusic:Looping", "", "boolean", ""},
    {"TMusic:SetLooping", "on", "", ""},
    // Fields, read and written as object.name
    {"Animation.pile", "", "pile", "where the frames lie"},
    {"Animation.name", "", "text", "the frames' stem"},
    {"Animation.frame", "", "number", "the current frame, an index into `frames` from 0"},
    {"Animation.playing", "", "number", "1 while it plays; any other number is stopped"},
    {"Animation.speed", "", "number", "the rate the frame's `dt` is multiplied by"},
    {"Animation.loop", "", "number", "1 starts again after the last frame; any other number stops on it"},
    {"Animation.frameTime", "", "number", "seconds a frame stays"},
    {"Animation.timer", "", "number", "seconds spent on the current frame"},
    {"Animation.frames", "", "table", "the pile's indices in playing order, a Lua array (written whole)"},
    {"Color.r", "", "number", "0-255"},
    {"Color.g", "", "number", "0-255"},
    {"Color.b", "", "number", "0-255"},
    {"DrawStyle.blend", "", "number", "the blend mode, as `SetBlendMode` takes it"},
    {"DrawStyle.alpha", "", "number", "counts for blend modes above 2"},
    {"DrawStyle.smooth", "", "number", "1 smooths lines; counts for blend modes above 2"},
    {"DrawStyle.color", "", "color", "shared, not copied, when written"},
    {"GraphicPile.count", "", "number", ""},
    {"GraphicPile.names", "", "table", "the names, `names[i + 1]` for index i"},
    {"GraphicPile.pictures", "", "table", "the pictures, `pictures[i + 1]` for index i"},
    {"SoundPile.count", "", "number", ""},
    {"TImage.width", "", "number", "in pixels"},
    {"TImage.height", "", "number", "in pixels"},
    {"TImage.handleX", "", "number", "the point drawn at (x, y), from the top-left"},
    {"TImage.handleY", "", "number", ""},
    {"TPixmap.width", "", "number", ""},
    {"TPixmap.height", "", "number", ""},
    {"TPixmap.hasAlpha", "", "boolean",
     "whether the pixels carry alpha of their own, which a masked `LoadPicture` keeps"},
    // Text
    {"LoadFont", "path, size", "font", "\"\" is the default font"},
    {"SetMouseVisible", "on", "", "the pointer over the window; shown to begin with, and for a game started afresh"},
    {"IsMouseVisible", "", "boolean", ""},
    {"DrawText", "font, text, x, y", "", ""},
    {"TextWidth", "font, text", "number", ""},
    {"LineHeight", "font", "number", ""},
    {"DrawTextBox", "font, text, x, y, width, align", "",
     "wrapped at spaces to `width` and each line aligned in it: \"left\" (or left out), \"center\" or \"right\"; "
     "(x, y) as for DrawText"},
    {"WrapText", "font, text, width", "table", "the lines DrawTextBox draws"},
};

// Compares the whole name with each entry in turn; the first match would win if a name stood
// twice. The pointer leads into the constant table, so it stays valid for the whole run and nobody
// frees it.
const LuaDoc* FindDoc(const std::string& name) {
    for (const LuaDoc& doc : kLuaDocs)
        if (name == doc.name) return &doc;
    // Null is an ordinary answer: Row and Call put stock words in its place, and LuaReferencePage
    // takes it to mean "no method of this name" when it tries the colon spelling.
    return nullptr;
}

// What the runner's state holds beyond the standard libraries: global
// functions, and global tables of functions (a class's type functions and
// methods), each sorted.
struct Registered {
    // Sets, because lua_next visits a table in no fixed order: sorting makes the same bindings
    // give the same page each time. The order is by character code, so capitals come first and
    // "require" lands after "WrapText".
    std::set<std::string> functions;
    // Keyed by the global table's name. The members do not record whether a function is a method
    // or a type function; only the separator in the notes tells them apart. A table without
    // functions still has an entry here, with an empty set.
    std::map<std::string, std::set<std::string>> tables;
    // A class's fields, each with whether a script can write it.
    std::map<std::string, std::map<std::string, bool>> fields;
};

// Copies the names out, so the caller can push and pop freely afterwards without disturbing a
// traversal. The stack is left at the height it had on entry.
std::set<std::string> GlobalNames(lua_State* state) {
    std::set<std::string> names;
    lua_pushglobaltable(state);
    // A nil key asks lua_next for the first entry. From here on the key is on top and the table
    // below it at -2.
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        // The type is tested before the conversion because lua_tostring turns a number key into a
        // string in place, and lua_next could then no longer find its position. Keys that are not
        // strings are passed over.
        if (lua_type(state, -2) == LUA_TSTRING) names.insert(lua_tostring(state, -2));
        // Drops the value and keeps the key, which the next lua_next needs to go on from. When the
        // traversal ends, lua_next has taken the key as well, and the global table alone is left
        // to pop.
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return names;
}

// Finds the runner's own names by difference: one engine stays bare, a second gets the toolkit and
// the game library, and what only the second holds is kept. Both are made anew on each call and
// nothing is cached. The result holds copies of the names, so it does not depend on either engine
// after the return.
Registered FindRegistered() {
    ScriptEngine bare;
    // Taken from an engine rather than from a written list, so the names left out follow whatever
    // ScriptEngine itself opens.
    const std::set<std::string> standard = GlobalNames(bare.luaState);
    ScriptEngine engine;
    Registered found;
    // A failure here or in the protected call below gives an empty result, not a partly filled
    // one, since `found` is first written in the loop further down. The page then has its
    // callbacks but no globals, and LuaDocsOfNothing returns every documented name.
    if (!RegisterToolkit(engine)) return found;
    lua_State* state = engine.luaState;
    // An array and not a literal, because lua_pushlightuserdata takes a pointer to non-const. It
    // stands for the game name that GameScript::Start passes in the same way.
    char game[] = "game";
    lua_pushcfunction(state, OpenGameLibrary);
    lua_pushlightuserdata(state, game);
    // Protected as in GameScript::Start: an error raised while the library opens would otherwise
    // find no handler and end the program through Lua's panic function.
    if (lua_pcall(state, 1, 0, 0) != LUA_OK) return found;
    for (const std::string& name : GlobalNames(state)) {
        // The comparison is by name alone. A global the runner puts in place of a standard one of
        // the same name is therefore left out too, and a note for it would be reported as stale.
        if (standard.count(name) != 0) continue;
        const int type = lua_getglobal(state, name.c_str());
        // Functions and tables are the two kinds that get a place on the page. A global of another
        // kind, such as a number, is passed over by both branches and just popped.
        if (type == LUA_TFUNCTION) {
            found.functions.insert(name);
        } else if (type == LUA_TTABLE) {
            // Indexing creates the entry at once, so the table gets its section even if no
            // function is found in it. The reference stays good while other tables are added, as a
            // std::map does not move its elements.
            std::set<std::string>& members = found.tables[name];
            lua_pushnil(state);
            while (lua_next(state, -2) != 0) {
                // Again the key's type comes before its conversion, for the sake of lua_next. The
                // value must be a function; constants and nested tables inside the global table
                // are not listed.
                if (lua_type(state, -2) == LUA_TSTRING && lua_isfunction(state, -1))
                    members.insert(lua_tostring(state, -2));
                lua_pop(state, 1);
            }
            // Fields are not in the global table: they are read from `__fields` in the metatable
            // registered under the same name in Lua's registry. For a plain table of functions
            // there may be no such metatable; the second test is then skipped, and the nil that
            // luaL_getmetatable pushed is what the pop below removes.
            if (luaL_getmetatable(state, name.c_str()) == LUA_TTABLE &&
                lua_getfield(state, -1, "__fields") == LUA_TTABLE) {
                lua_pushnil(state);
                while (lua_next(state, -2) != 0) {
                    // The key is the field's name, the value says whether it can be written. By
                    // Lua's rule only false (or nil) counts as no, so a 0 stored here would mean
                    // writable. The class gets its entry in `fields` with the first field found,
                    // so an empty `__fields` leaves none.
                    found.fields[name][lua_tostring(state, -2)] = lua_toboolean(state, -1) != 0;
                    lua_pop(state, 1);
                }
                lua_pop(state, 1);
            }
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
    }
    return found;
}

// One row of the three-column tables for calls. Without a note the "returns" cell stays blank and
// the last cell points to the C++ function instead. A note with an empty `about` gives a blank
// cell, not that stock text.
void Row(std::ostringstream& page, const std::string& call, const LuaDoc* doc) {
    page << "| `" << call << "` | " << (doc != nullptr ? doc->returns : "") << " | "
         << (doc != nullptr ? doc->about : "as the C++ function of this name") << " |\n";
}

// `shown` is separate from the name looked up, because a method is shown on an object: with the
// note "TPixmap:GetPixel" it is "object:GetPixel", which gives "object:GetPixel(x, y)". Without a
// note the arguments become "(...)".
std::string Call(const std::string& shown, const LuaDoc* doc) {
    return shown + "(" + (doc != nullptr ? doc->arguments : "...") + ")";
}

} // namespace

// The order of the entries is part of the content: the page prints them as they stand and tells
// the reader that this is the order within a frame. Keep it in step with the runner when adding
// one.
const std::vector<GameCallback>& GameCallbacks() {
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const std::vector<GameCallback> callbacks = {
        {"load", "", "once, after main.lua ran and the window opened, and again after each reload"},
        {"keypressed", "key, name", "a key went down: its code and name (37, \"Left\")"},
        {"keyreleased", "key, name", "a key went up"},
        {"mousepressed", "x, y, button", "a mouse button went down at (x, y) in the frame's pixels"},
        {"mousereleased", "x, y, button", "a mouse button went up"},
        {"mousemoved", "x, y, dx, dy", "the pointer moved to (x, y), by (dx, dy), in the frame's pixels"},
        {"wheelmoved", "x, y", "the wheel turned: steps, y away from the player positive"},
        {"textinput", "text", "text was typed (UTF-8), between `StartTextInput()` and `StopTextInput()`"},
        {"gamepadpressed", "pad, button", "a gamepad button went down: the pad's number and the button's name"},
        {"gamepadreleased", "pad, button", "a gamepad button went up"},
        {"gamepadadded", "pad", "a gamepad connected (those connected at the start too)"},
        {"gamepadremoved", "pad", "a gamepad went away"},
        {"focus", "hasFocus", "the window gained or lost the keyboard"},
        {"resize", "width, height", "the window has a new size, in window coordinates"},
        {"update", "dt", "every frame, after the input callbacks: `dt` is the frame's seconds"},
        {"draw", "", "every frame, after update"},
        {"quit", "", "the game is about to end (Escape confirmed, or `Quit()`): returning true declines"},
    };
    return callbacks;
}

// Puts the page together from top to bottom: introduction, callbacks, global functions, then one
// section for each global table with its calls and, where it has them, its fields. Nothing that
// changes from run to run, such as a time, goes in, so the text can be compared with a stored
// copy.
std::string LuaReferencePage() {
    const Registered registered = FindRegistered();
    std::ostringstream page;
    // The libraries named in this text are fixed words, while the names really left out come from
    // the bare engine in FindRegistered. If ScriptEngine opens a further library, its functions
    // vanish from the page without this sentence saying so.
    page << "# Lua reference {#lua_reference}\n\n"
            "What a game's script can call under `play`, besides Lua's base, coroutine, table, io, os, string and "
            "math libraries. This page is made by `build/bin/lua-reference` from the names the bindings register "
            "(a test keeps it current). A key is its code or its name in any case; a yes-or-no answer is a "
            "boolean; a toolkit failure is a Lua error whose value is the toolkit's exact message, its cause kept "
            "for `LastFailure()`.\n\n"
            "## Callbacks\n\n"
            "The runner calls these where the game defines them, in this order each frame.\n\n"
            "| callback | when |\n|---|---|\n";
    for (const GameCallback& callback : GameCallbacks())
        page << "| `" << callback.name << "(" << callback.arguments << ")` | " << callback.about << " |\n";
    page << "\n## Globals\n\n| call | returns | notes |\n|---|---|---|\n";
    // Goes through what is registered and not through kLuaDocs, so a new binding shows up before
    // anyone has written a note for it.
    for (const std::string& name : registered.functions) {
        const LuaDoc* doc = FindDoc(name);
        Row(page, Call(name, doc), doc);
    }
    for (const auto& [table, members] : registered.tables) {
        page << "\n## " << table << "\n\n| call | returns | notes |\n|---|---|---|\n";
        for (const std::string& member : members) {
            // The colon spelling is tried first, since the notes alone know which members are
            // methods. "Animation:Update" has such a note and is shown as "object:Update()".
            if (const LuaDoc* method = FindDoc(table + ":" + member)) {
                Row(page, Call("object:" + member, method), method);
            } else {
                // Reached by type functions, such as "Animation.Create", and also by any member
                // without a note. An undocumented method therefore appears as "Table.Name(...)"
                // until it gets an entry with a colon.
                const LuaDoc* doc = FindDoc(table + "." + member);
                Row(page, Call(table + "." + member, doc), doc);
            }
        }
        const auto fields = registered.fields.find(table);
        // Leaves out just the field table; the section and its calls are already written. Anything
        // added below this line in the loop is skipped as well for tables without fields.
        if (fields == registered.fields.end() || fields->second.empty()) continue;
        page << "\n| field | value | notes |\n|---|---|---|\n";
        for (const auto& [field, writable] : fields->second) {
            const LuaDoc* doc = FindDoc(table + "." + field);
            // Written out here and not through Row, because a field has no parentheses and needs
            // the "read only; " prefix. With the note "in pixels", a field that cannot be written
            // reads "read only; in pixels"; without a note the prefix stands before the stock
            // words.
            page << "| `object." << field << "` | " << (doc != nullptr ? doc->returns : "") << " | "
                 << (writable ? "" : "read only; ") << (doc != nullptr ? doc->about : "as the C++ member of this name")
                 << " |\n";
        }
    }
    return page.str();
}

// Looks up every note among the registered names and returns the names that match nothing, in the
// order of kLuaDocs. An empty result means no note is left over; it does not mean that every
// binding has a note, which shows only in the page's stock words.
std::vector<std::string> LuaDocsOfNothing() {
    const Registered registered = FindRegistered();
    std::vector<std::string> stale;
    for (const LuaDoc& doc : kLuaDocs) {
        const std::string name = doc.name;
        // The first dot or colon parts the table from the member: in "Color:Set" it is at 5,
        // giving "Color" and "Set". A name with neither is taken for a global function.
        const std::size_t dot = name.find_first_of(".:");
        bool found = false;
        if (dot == std::string::npos) {
            // Only functions count here, so a note for a global number or for a bare table name
            // would be reported.
            found = registered.functions.count(name) != 0;
        } else {
            const std::string table = name.substr(0, dot), member = name.substr(dot + 1);
            const auto members = registered.tables.find(table);
            const auto fields = registered.fields.find(table);
            // A function is accepted with either separator, since the sets do not tell methods
            // from type functions. A field is accepted with a dot only, as the page looks it up
            // that way: "Color.r" can match the field `r`, but "Color:r" cannot.
            found = (members != registered.tables.end() && members->second.count(member) != 0) ||
                    (name[dot] == '.' && fields != registered.fields.end() && fields->second.count(member) != 0);
        }
        if (!found) stale.push_back(name);
    }
    return stale;
}

} // namespace lawyer2d
