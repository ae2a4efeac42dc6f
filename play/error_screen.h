#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.h"
#include "play/script_failure.h"

namespace lawyer2d {

// What the window shows while the game's script has failed: the message with
// its file and line and the traceback below it, in the default font over a
// dark panel, wrapped to the window's width (any width from 1 pixel), with a
// line on what to do. Only the lines the window's height can show are laid
// out; the layout is kept until the failure or the window's size changes.
// Without a font (none installed) only the panel is drawn; standard error has
// the text.
class ErrorScreen {
public:
    void Draw(const ScriptFailure& failure, int width, int height);

private:
    struct Line {
        std::string text;
        int r, g, b;
    };
    void Layout(const ScriptFailure& failure, int width, int height);
    // Adds `text` as lines at most `room` pixels wide, broken at a space where
    // one fits and anywhere in a word longer than a line, with at least one
    // character a line; stops once the screen is full.
    void AddWrapped(std::string_view text, float room, int r, int g, int b);
    float Width(const std::string& lead, std::string_view text) const;

    TFontPtr font_;
    bool fontTried_ = false;
    std::string laidOut_; // the failure's text the lines were made for
    int laidWidth_ = 0;
    int laidHeight_ = 0;
    std::size_t maxLines_ = 0; // the lines the window's height can show
    std::vector<Line> lines_;
};

} // namespace lawyer2d
