#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

// True on the X server that scripts/with-display started for the tests.
// Tests that type keys and move the pointer run only there, so that they
// never reach into a desktop that a test run was started from.
inline bool OnTestXServer() {
    const char* display = std::getenv("DISPLAY");
    const char* own = std::getenv("LAWYER2D_TEST_DISPLAY");
    return display && own && std::string(display) == own;
}
inline constexpr const char* kNotOnTestXServer =
    "sends keys and pointer moves: run it on an X server of its own, through scripts/with-display";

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

// Answers the "Confirm" dialog with `key` (an xdotool key name: Return for
// OK, Escape for Cancel) from a process of its own, started at once: it waits
// for the dialog's window, then sends the key until the window has gone. A
// window can be listed before it takes keys, so one key is not enough. The
// work is done outside the test's process because the dialog may fork that
// process while it is open, and a pipe of ours open at that moment would then
// never see its end.
//
// Like every test here it focuses the window and types into the focus.
// (xdotool types into a window named by id through the server only while that
// window has the focus; when the window closes on the press, the release goes
// to the window that is gone, and the server holds the key down for whatever
// window comes next.)
//
// Given a folder, it first hands over: once the window is there it makes the
// file `seen` in the folder, and answers only when the test has made `go`
// (so the test can act while the dialog is surely open).
class DialogAnswerer {
public:
    DialogAnswerer(const std::string& key, std::chrono::milliseconds limit, const std::string& handover = {}) {
        const std::string wait = handover.empty()
                                     ? std::string()
                                     : "touch '" + handover +
                                           "/seen'; "
                                           "while [ ! -e '" +
                                           handover + "/go' ] && [ $(date +%s) -le $end ]; do sleep 0.05; done; ";
        const std::string script =
            "end=$(( $(date +%s) + " + std::to_string(limit.count() / 1000 + 1) +
            " )); seen=; "
            "while [ $(date +%s) -le $end ]; do "
            "  id=$(xwininfo -root -tree 2>/dev/null | awk '/\"Confirm\":/ { print $1; exit }'); "
            "  if [ -n \"$id\" ]; then "
            "    if [ -z \"$seen\" ]; then seen=1; " +
            wait +
            "fi; "
            "    xdotool windowfocus --sync \"$id\" key " +
            key +
            " 2>/dev/null; "
            "  elif [ -n \"$seen\" ]; then exit 0; fi; "
            "  sleep 0.2; "
            "done; exit 1";
        const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        started_ = posix_spawn(&pid_, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~DialogAnswerer() {
        if (started_ && !finished_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // True when the dialog came and went.
    bool Wait() {
        if (!started_ || finished_) return false;
        int status = 0;
        finished_ = waitpid(pid_, &status, 0) == pid_;
        return finished_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

// Answers the dialog that is about to open, or is open, and waits until it has gone.
inline bool AnswerDialog(const std::string& key, std::chrono::milliseconds limit) {
    DialogAnswerer answerer(key, limit);
    return answerer.Wait();
}
