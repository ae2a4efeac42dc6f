#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "draw/draw_style.h"
#include "platform/core/stream.h"
#include "support/temp_folder.h"
#include "support/x_windows.h"

extern char** environ;

using namespace lawyer2d;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Matcher;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The record the picker saves: its own blend, alpha and smoothing around the colour.
std::string PickerRecord(int r, int g, int b) {
    MemoryStream stream;
    DrawStyle::Create(r, g, b, 3, 0.8f, 1)->Save(stream);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

struct PickerRun {
    std::optional<int> status; // nothing when it did not end
    std::string errors; // what it wrote on standard error
};

// Runs a copy of the picker in `folder` through the shell command `command`
// (which names it ./color-picker) and ends it with Escape once its window is
// up. Standard error comes through a pipe, which no file-size limit stops.
PickerRun RunPicker(const TempFolder& folder, const std::string& command) {
    PickerRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    const std::string script = "cd '" + folder.Path().string() + "' && " + command;
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (!started) {
        close(pipeEnds[0]);
        return run;
    }
    const auto Ended = [&] {
        int raw = 0;
        if (!run.status && waitpid(pid, &raw, WNOHANG) == pid)
            run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return run.status.has_value();
    };
    const std::string window = WaitForWindow("color-picker", 60000ms);
    const auto until = std::chrono::steady_clock::now() + 60000ms;
    // A window can be listed before it takes keys: press until it ends.
    while (!window.empty() && !Ended() && std::chrono::steady_clock::now() < until) {
        std::system(("xdotool windowfocus --sync " + window + " key Escape > /dev/null 2>&1").c_str());
        std::this_thread::sleep_for(200ms);
    }
    if (!Ended()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.errors.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    return run;
}

// The picker starts with its default colour when its saved style cannot be
// used, and says why; a save that fails keeps the old file and says so.
TEST(ColorPicker, StartsWithTheDefaultWhenTheStyleCannotBeUsedAndKeepsItWhenSavingFails) {
    ASSERT_TRUE(OnTestXServer()) << kNotOnTestXServer;
    const std::string orange = PickerRecord(255, 140, 0);
    const std::string saved = PickerRecord(10, 20, 30);
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> prepare;
        const char* command;
        int status;
        Matcher<std::string> errors;
        std::string afterwards; // the style file's bytes at the end
    };
    const Case cases[] = {
        {"the first start", [](const TempFolder&) {}, "./color-picker", 0, "", orange},
        {"a saved colour", [&](const TempFolder& f) { f.Write("color-picker.style", saved); }, "./color-picker", 0, "",
         saved},
        {"a short file", [](const TempFolder& f) { f.Write("color-picker.style", std::string("\1\2\3\4\5")); },
         "./color-picker", 0, HasSubstr("color-picker.style is damaged: 5 bytes"), orange},
        {"a channel out of range", [](const TempFolder& f) { f.Write("color-picker.style", PickerRecord(1000, 0, 0)); },
         "./color-picker", 0, HasSubstr("is damaged: a colour channel of 1000; starting with the default colour"),
         orange},
        {"a folder", [](const TempFolder& f) { fs::create_directory(f.Path() / "color-picker.style"); },
         "./color-picker", 255,
         testing::AllOf(HasSubstr("color-picker.style is a folder; starting with the default colour"),
                        HasSubstr("The colour was not saved")),
         ""},
        {"a FIFO", [](const TempFolder& f) { mkfifo((f / "color-picker.style").c_str(), 0600); }, "./color-picker", 255,
         testing::AllOf(HasSubstr("color-picker.style is not a regular file; starting with the default colour"),
                        HasSubstr("Unable to open stream")),
         ""},
        {"a disk that takes no more bytes", [&](const TempFolder& f) { f.Write("color-picker.style", saved); },
         "trap '' XFSZ; exec prlimit --fsize=0 ./color-picker", 255,
         testing::AllOf(HasSubstr("Error writing to stream\n"), HasSubstr("keeps what it held before")), saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        fs::copy_file(COLOR_PICKER_EXECUTABLE, folder / "color-picker");
        c.prepare(folder);
        const PickerRun run = RunPicker(folder, c.command);
        EXPECT_EQ(run.status, std::optional<int>(c.status));
        EXPECT_THAT(run.errors, c.errors);
        const std::string style = folder / "color-picker.style";
        if (fs::is_regular_file(style))
            EXPECT_EQ(ReadText(style), c.afterwards);
        else
            EXPECT_TRUE(fs::exists(fs::symlink_status(style))); // the folder or FIFO is still there
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"color-picker", "color-picker.style"}));
    }
}

} // namespace
