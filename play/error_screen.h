#pragma once

#include <string>
#include <vector>

#include "platform/text.h"
#include "play/script_failure.h"

namespace lawyer2d {

// What the window shows while the game's script has failed: the message with
// its file and line and the traceback below it, in the default font over a
// dark panel, wrapped to the window's width, with a line on what to do. The
// layout is kept until the failure or the window's width changes. Without a
// font (none installed) only the panel is drawn; standard error has the text.
class ErrorScreen {
public:
    void Draw(const ScriptFailure& failure, int width, int height);

private:
    struct Line {
        std::string text;
        int r, g, b;
    };
    void Layout(const ScriptFailure& failure, int width);
    void AddWrapped(const std::string& text, float room, int r, int g, int b);

    TFontPtr font_;
    bool fontTried_ = false;
    std::string laidOut_; // the failure's text the lines were made for
    int laidWidth_ = 0;
    std::vector<Line> lines_;
};

} // namespace lawyer2d
