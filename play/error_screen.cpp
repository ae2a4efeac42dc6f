/*
 * Draws a script failure as wrapped, coloured lines of text over a filled panel. Draw tries to
 * load the font on its first call, has Layout rebuild the lines only when the failure's text or
 * the width differs from the last layout, then draws them from the top down. Layout splits the
 * message and the traceback at newlines and passes each piece to AddWrapped, which appends to
 * lines_.
 */
#include "play/error_screen.h"

#include <cstdio>

#include "platform/runtime.h"

namespace lawyer2d {
namespace {

constexpr int kFontSize = 14;
constexpr float kMargin = 16.0f;
constexpr const char* kTitle = "The game's script failed.";
constexpr const char* kHelp = "Save a .lua file of the game or press F5 to run it again; Escape quits.";

// Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut just before one would split it.
bool Continues(const std::string& text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// `at`, moved back to the start of the UTF-8 character it falls in.
std::size_t CharacterStart(const std::string& text, std::size_t at) {
    while (at > 0 && Continues(text, at)) --at;
    return at;
}

// The end of the first UTF-8 character.
std::size_t FirstCharacterEnd(const std::string& text) {
    std::size_t end = 1;
    while (Continues(text, end)) ++end;
    return end;
}

} // namespace

void ErrorScreen::AddWrapped(const std::string& text, float room, int r, int g, int b) {
    std::string rest = text;
    do {
        if (TextWidth(*font_, rest) <= room) {
            lines_.push_back({rest, r, g, b});
            return;
        }
        // The longest start that fits, by halves, then back to a space when there is one.
        std::size_t fits = 0, over = rest.size();
        // fits is a length taken to fit (0 at first) and over one found too wide; middle lies
        // strictly between them, so the gap shrinks until they are neighbours.
        while (over - fits > 1) {
            const std::size_t middle = (fits + over) / 2;
            (TextWidth(*font_, rest.substr(0, middle)) <= room ? fits : over) = middle;
        }
        // The halving counts bytes, so fits may have landed inside a character.
        fits = CharacterStart(rest, fits);
        if (fits == 0) fits = FirstCharacterEnd(rest); // at least one character a line
        const std::size_t space = rest.rfind(' ', fits);
        const std::size_t cut = space != std::string::npos && space > 0 ? space : fits;
        lines_.push_back({rest.substr(0, cut), r, g, b});
        rest = "    " + rest.substr(cut == space ? cut + 1 : cut);
    } while (!rest.empty());
}

void ErrorScreen::Layout(const ScriptFailure& failure, int width) {
    laidOut_ = failure.Text();
    laidWidth_ = width;
    lines_.clear();
    const float room = static_cast<float>(width) - 2 * kMargin;
    AddWrapped(kTitle, room, 255, 255, 255);
    lines_.push_back({"", 0, 0, 0});
    auto addText = [&](const std::string& text, int r, int g, int b) {
        std::size_t start = 0;
        // With <=, an empty last piece still counts: "a\n" gives "a", then "" at start 2, and
        // start 3 ends the loop.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            AddWrapped(text.substr(start, end - start), room, r, g, b);
            start = end + 1;
        }
    };
    addText(failure.message, 255, 196, 120);
    if (!failure.traceback.empty()) {
        lines_.push_back({"", 0, 0, 0});
        addText(failure.traceback, 200, 200, 210);
    }
}

void ErrorScreen::Draw(const ScriptFailure& failure, int width, int height) {
    SetBlendMode(3);
    SetDrawAlpha(1.0f);
    SetDrawColor(44, 14, 24);
    DrawRectangle(0, 0, static_cast<float>(width), static_cast<float>(height));
    if (!fontTried_) {
        // Set before the attempt, so a missing font is reported once and not looked for again
        // every frame.
        fontTried_ = true;
        font_ = LoadFont("", kFontSize);
        if (!font_) std::fprintf(stderr, "play: no font for the error screen: %s\n", LastLoadFailure().c_str());
    }
    if (font_) {
        if (laidWidth_ != width || laidOut_ != failure.Text()) Layout(failure, width);
        const float step = LineHeight(*font_);
        // For a height of 512 and a step of 16, the last baseline allowed is 464 and the help line
        // sits at 496, with one row free between.
        const float last = static_cast<float>(height) - kMargin - 2 * step; // room for the help line
        float y = kMargin + step;
        for (const Line& line : lines_) {
            if (y > last) break;
            if (!line.text.empty()) {
                SetDrawColor(line.r, line.g, line.b);
                DrawText(*font_, line.text, kMargin, y);
            }
            // Empty lines advance too; they are the spacing between the parts.
            y += step;
        }
        SetDrawColor(150, 150, 160);
        DrawText(*font_, kHelp, kMargin, static_cast<float>(height) - kMargin);
    }
    SetDrawColor(255, 255, 255);
}

} // namespace lawyer2d
