#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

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

// Waits for the window titled `title` to appear; its id, or "" after `limit`.
inline std::string WaitForWindow(const std::string& title, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string id = FindWindowByTitle(title);
    while (id.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        id = FindWindowByTitle(title);
    }
    return id;
}

// Waits for the "Confirm" dialog and answers it with `key` (an xdotool key
// name: Return for OK, Escape for Cancel). A window can be listed before it
// takes keys, so the key goes again until the dialog has gone. True when the
// dialog came and went within `limit`.
inline bool AnswerDialog(const std::string& key, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string id = WaitForWindow("Confirm", limit);
    if (id.empty()) return false;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Fails harmlessly when the window went between the look-up and the key.
        const int sent = std::system(("xdotool key --window " + id + " " + key + " 2>/dev/null").c_str());
        static_cast<void>(sent);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (FindWindowByTitle("Confirm").empty()) return true;
    }
    return false;
}
