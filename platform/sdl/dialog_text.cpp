/*
 * Lays a question out in the lines and columns a dialog has. The text is split at newlines and
 * wrapped into views of the caller's string, which are copied only when the lines are joined.
 * Layout stops one line past kDialogLines, and that extra line tells the join that text was left
 * off.
 */
#include "dialog_text.h"

#include <string_view>
#include <vector>

namespace lawyer2d {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so a character of two bytes counts once.
bool StartsACharacter(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// The byte where the `columns`th character after the start ends (or the end).
std::size_t AfterCharacters(std::string_view line, std::size_t columns) {
    std::size_t at = 0, counted = 0;
    while (at < line.size()) {
        if (StartsACharacter(static_cast<unsigned char>(line[at])) && counted++ == columns) return at;
        ++at;
    }
    return at;
}

} // namespace

std::string DialogText(const std::string& text) {
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    bool more = true; // text left to lay out
    while (more && lines.size() <= kDialogLines) {
        const std::size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        more = newline != std::string_view::npos;
        rest = more ? rest.substr(newline + 1) : std::string_view();
        // Runs at least once, so an empty line is kept as a blank one.
        do {
            const std::size_t fits = AfterCharacters(line, kDialogColumns);
            if (fits == line.size()) {
                lines.push_back(line);
                break;
            }
            // The search includes the byte at `fits`: a space right after 80 characters still
            // leaves a full line. A space at 0 is passed over, as breaking there would give an
            // empty line.
            const std::size_t space = line.rfind(' ', fits);
            const bool atSpace = space != std::string_view::npos && space > 0;
            lines.push_back(line.substr(0, atSpace ? space : fits));
            line.remove_prefix(atSpace ? space + 1 : fits);
        } while (!line.empty() && lines.size() <= kDialogLines);
    }
    const bool shortened = lines.size() > kDialogLines;
    if (shortened) lines.resize(kDialogLines);
    std::string shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) shown += '\n';
        std::string_view line = lines[i];
        if (shortened && i + 1 == lines.size()) {
            // Room for "..." within the columns.
            line = line.substr(0, AfterCharacters(line, kDialogColumns - 3));
            shown.append(line);
            shown += "...";
        } else {
            shown.append(line);
        }
    }
    return shown;
}

} // namespace lawyer2d
