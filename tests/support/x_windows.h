#pragma once

#include <cstdio>
#include <sstream>
#include <string>

// The X window id (as xwininfo prints it, "0x...") of the first window in
// the tree whose title is exactly `title`, or "" when there is none.
// (xdotool's search by name does not find the dialog's window; xwininfo does.)
inline std::string FindWindowByTitle(const std::string& title) {
    FILE* pipe = popen("xwininfo -root -tree 2>/dev/null", "r");
    if (!pipe) return {};
    std::string found;
    char line[1024];
    const std::string quoted = "\"" + title + "\":";
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text = line;
        if (found.empty() && text.find(quoted) != std::string::npos) std::istringstream(text) >> found;
    }
    pclose(pipe);
    return found;
}
