#include "play/error_screen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/core/blend_modes.h"
#include "platform/core/runtime.h"

namespace lawyer2d {
namespace {

constexpr int kFontSize = 14;
constexpr float kMargin = 16.0f;
constexpr const char* kTitle = "The game's script failed.";
constexpr const char* kHelp = "Save a .lua file of the game or press F5 to run it again; Escape quits.";

bool Continues(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// `at`, moved back to the start of the UTF-8 character it falls in.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
    while (at > 0 && Continues(text, at)) --at;
    return at;
}

// The end of the first UTF-8 character.
std::size_t FirstCharacterEnd(std::string_view text) {
    std::size_t end = 1;
    while (Continues(text, end)) ++end;
    return end;
}

// More bytes than a line `room` pixels wide can hold: a character of four
// bytes at most, drawn at least a pixel wide. Measuring only this much keeps
// a line's cost to its own length, however long the text.
std::size_t MostBytesOnALine(float room) { return 4 * (static_cast<std::size_t>(std::max(room, 0.0f)) + 2); }

} // namespace

float ErrorScreen::Width(const std::string& lead, std::string_view text) const {
    return TextWidth(*font_, lead + std::string(text));
}

void ErrorScreen::AddWrapped(std::string_view text, float room, int r, int g, int b) {
    // Lines after the first are indented, where the indent leaves room.
    const std::string indent = 2 * TextWidth(*font_, "    W") <= room ? "    " : "";
    std::string lead;
    while (lines_.size() < maxLines_) {
        const std::size_t most = MostBytesOnALine(room);
        if (text.size() <= most && Width(lead, text) <= room) {
            lines_.push_back({lead + std::string(text), r, g, b});
            return;
        }
        // The longest start that fits, by halves, then back to a space when there is one.
        std::size_t fits = 0, over = std::min(text.size(), most + 1);
        while (over - fits > 1) {
            const std::size_t middle = (fits + over) / 2;
            (Width(lead, text.substr(0, middle)) <= room ? fits : over) = middle;
        }
        fits = CharacterStart(text, fits);
        if (fits == 0) fits = FirstCharacterEnd(text); // at least one character a line
        const std::size_t space = text.rfind(' ', fits);
        const bool atSpace = space != std::string_view::npos && space > 0;
        const std::size_t cut = atSpace ? space : fits;
        lines_.push_back({lead + std::string(text.substr(0, cut)), r, g, b});
        text.remove_prefix(atSpace ? cut + 1 : cut);
        if (text.empty()) return;
        lead = indent;
    }
}

void ErrorScreen::Layout(const ScriptFailure& failure, int width, int height) {
    laidOut_ = failure.Text();
    laidWidth_ = width;
    laidHeight_ = height;
    lines_.clear();
    // Only what the screen can show is laid out, so a huge message costs no more than a short one.
    const float step = LineHeight(*font_);
    maxLines_ = step > 0 ? static_cast<std::size_t>(std::max(static_cast<float>(height) / step, 1.0f)) : 1;
    const float room = static_cast<float>(width) - 2 * kMargin;
    AddWrapped(kTitle, room, 255, 255, 255);
    lines_.push_back({"", 0, 0, 0});
    auto addText = [&](std::string_view text, int r, int g, int b) {
        std::size_t start = 0;
        while (start <= text.size() && lines_.size() < maxLines_) {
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
    // Into the window, whatever canvas the game was drawing into when it failed.
    if (GetDrawTarget()) SetDrawTarget(nullptr);
    // Upright and whole, whatever turn, scale, camera or viewport the game
    // was drawing with.
    SetRotation(0.0f);
    SetScale(1.0f, 1.0f);
    SetOrigin(0.0f, 0.0f);
    SetViewport(0, 0, width, height);
    SetBlendMode(kBlendAlpha);
    SetDrawAlpha(1.0f);
    SetDrawColor(44, 14, 24);
    DrawRectangle(0, 0, static_cast<float>(width), static_cast<float>(height));
    if (!fontTried_) {
        fontTried_ = true;
        font_ = LoadFont("", kFontSize);
        if (!font_) std::fprintf(stderr, "play: no font for the error screen: %s\n", LastLoadFailure().c_str());
    }
    if (font_) {
        if (laidWidth_ != width || laidHeight_ != height || laidOut_ != failure.Text()) Layout(failure, width, height);
        const float step = LineHeight(*font_);
        const float last = static_cast<float>(height) - kMargin - 2 * step; // room for the help line
        float y = kMargin + step;
        for (const Line& line : lines_) {
            if (y > last) break;
            if (!line.text.empty()) {
                SetDrawColor(line.r, line.g, line.b);
                DrawText(*font_, line.text, kMargin, y);
            }
            y += step;
        }
        SetDrawColor(150, 150, 160);
        DrawText(*font_, kHelp, kMargin, static_cast<float>(height) - kMargin);
    }
    SetDrawColor(255, 255, 255);
}

} // namespace lawyer2d
