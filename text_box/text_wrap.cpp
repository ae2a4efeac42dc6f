#include "text_wrap.h"

#include <algorithm>

#include "platform/text/utf8.h"

namespace lawyer2d {

namespace {

bool Fits(const TFont& font, const std::string& line, float width) { return TextWidth(font, line) <= width; }

// Breaks a word too wide for a line of its own: as many code points as fit,
// and always at least one, so that every piece makes progress.
void BreakWord(const TFont& font, std::string_view word, float width, std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start < word.size()) {
        std::size_t end = start;
        NextCodePoint(word, end);
        while (end < word.size()) {
            std::size_t next = end;
            NextCodePoint(word, next);
            if (!Fits(font, std::string(word.substr(start, next - start)), width)) break;
            end = next;
        }
        lines.emplace_back(word.substr(start, end - start));
        start = end;
    }
}

// Starts a line with `piece`; a piece too wide alone breaks, and its last
// part starts the line.
std::string StartLine(const TFont& font, std::string_view piece, float width, std::vector<std::string>& lines) {
    if (Fits(font, std::string(piece), width)) return std::string(piece);
    BreakWord(font, piece, width, lines);
    std::string last = std::move(lines.back());
    lines.pop_back();
    return last;
}

void WrapParagraph(const TFont& font, std::string_view paragraph, float width, std::vector<std::string>& lines) {
    std::string line;
    bool lineHasWord = false;
    std::size_t pos = 0;
    while (true) {
        const std::size_t wordStart = paragraph.find_first_not_of(' ', pos);
        if (wordStart == std::string_view::npos) {
            if (!lineHasWord) line = paragraph; // only spaces: kept as they are
            break;
        }
        const std::size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
        const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
        if (!lineHasWord) {
            // The paragraph's own leading spaces stay: an indent.
            line = StartLine(font, paragraph.substr(0, wordEnd), width, lines);
        } else if (std::string joined = line + std::string(paragraph.substr(pos, wordEnd - pos));
                   Fits(font, joined, width)) {
            line = std::move(joined);
        } else {
            lines.push_back(std::move(line));
            line = StartLine(font, word, width, lines);
        }
        lineHasWord = true;
        pos = wordEnd;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> WrapText(const TFont& font, std::string_view text, float width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        WrapParagraph(font, text.substr(start, end == std::string_view::npos ? text.size() - start : end - start),
                      width, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace lawyer2d
