// The dialog's question, fitted to what a dialog can show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/dialog_text.h"

using namespace lawyer2d;

namespace {

// A final newline adds no empty line, but empty lines in between are kept: "Quit?\n\nReally" gives
// three.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx, so the two
// bytes C3 A9 count once.
std::size_t Characters(const std::string& line) {
    std::size_t count = 0;
    for (unsigned char byte : line) count += (byte & 0xC0) != 0x80;
    return count;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(DialogText, FitsAnyQuestionToTheDialog) {
    struct Case {
        const char* what;
        std::string question;
        std::string shown; // "" when only the bounds are checked
    };
    const std::string line80(80, 'a');
    // A break at a space replaces that space, while a word longer than 80 characters is cut with
    // nothing lost. Thirty lines of "q" shrink to 24, the last one marked with dots.
    const Case cases[] = {
        {"short", "Are you sure you want to quit now?", "Are you sure you want to quit now?"},
        {"lines kept", "Quit?\n\nReally", "Quit?\n\nReally"},
        {"a full line", line80, line80},
        {"wrapped at a space", line80.substr(0, 70) + " bbbbbbbbbbbbbbb", line80.substr(0, 70) + "\nbbbbbbbbbbbbbbb"},
        {"a long word cut", line80 + "cc", line80 + "\ncc"},
        {"cut between characters", Repeat("\xC3\xA9", 81), Repeat("\xC3\xA9", 80) + "\n\xC3\xA9"},
        {"too many lines", Repeat("q\n", 30), Repeat("q\n", 23) + "q..."},
        {"6,000 characters on a line", std::string(6000, 'x'), ""},
        {"6,000 characters of words", Repeat("word ", 1200), ""},
    };
    for (const Case& c : cases) {
        const std::string shown = DialogText(c.question);
        if (!c.shown.empty()) {
            EXPECT_EQ(shown, c.shown) << c.what;
        }
        const std::vector<std::string> lines = Lines(shown);
        EXPECT_LE(lines.size(), kDialogLines) << c.what;
        // The limit is in characters, not bytes: 80 two-byte characters fill one line with 160
        // bytes.
        for (const std::string& line : lines) EXPECT_LE(Characters(line), kDialogColumns) << c.what;
    }
    // 6000 characters would need 75 lines of 80, so the text is cut. The dots count towards the
    // width: 77 + 3 = 80.
    EXPECT_EQ(Lines(DialogText(std::string(6000, 'x'))).back(), std::string(77, 'x') + "...");
}

} // namespace
