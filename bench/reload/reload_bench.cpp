// From the save of main.lua to the first frame of the new script, as play
// sees it on a real window: the game's draw() writes "frame N" to standard
// output in the first frame of version N, and the time runs from just
// before the file is written until that line arrives. The saves fall at
// random moments of a frame.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

// The game's script at `version`: `base` with a draw() that reports its first frame.
std::string Version(const std::string& base, int version) {
    return base +
           "\nlocal drawGame = draw\nlocal said = false\nfunction draw()\n  if drawGame then drawGame() end\n"
           "  if not said then said = true PrintLine('frame " +
           std::to_string(version) + "') end\nend\n";
}

class Player {
public:
    explicit Player(const fs::path& folder) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string game = folder.string();
        char* argv[] = {const_cast<char*>(PLAY_EXECUTABLE), const_cast<char*>(game.c_str()), nullptr};
        started_ = posix_spawn(&pid_, PLAY_EXECUTABLE, &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Player() {
        if (started_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Waits (up to 30 s) for the line; false when it does not come.
    bool WaitFor(const std::string& line) {
        const auto until = Clock::now() + std::chrono::seconds(30);
        for (;;) {
            const std::size_t at = seen_.find(line + "\r\n");
            if (at != std::string::npos) {
                seen_.erase(0, at + line.size() + 2);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd wait{out_, POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(left)) <= 0) return false;
            char buffer[4096];
            const ssize_t got = read(out_, buffer, sizeof buffer);
            if (got <= 0) return false;
            seen_.append(buffer, static_cast<std::size_t>(got));
        }
    }
    bool Started() const { return started_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    int out_ = -1;
    std::string seen_;
};

// Median milliseconds from save to first frame over `saves` saves of the game.
double Measure(const std::string& base, int saves) {
    char pattern[] = "/tmp/reload-bench-XXXXXX";
    if (!mkdtemp(pattern)) return -1;
    const fs::path folder = pattern;
    WriteFile(folder / "main.lua", Version(base, 0));
    std::vector<double> ms;
    {
        Player player(folder);
        if (!player.Started() || !player.WaitFor("frame 0")) {
            fs::remove_all(folder);
            return -1;
        }
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(0, 40);
        for (int version = 1; version <= saves; ++version) {
            // At any moment of a frame, not just after the one that reported.
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            const auto saved = Clock::now();
            WriteFile(folder / "main.lua", Version(base, version));
            if (!player.WaitFor("frame " + std::to_string(version))) break;
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - saved).count());
        }
    }
    fs::remove_all(folder);
    if (ms.empty()) return -1;
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main() {
    const std::string small = "function update(dt) end";
    const double smallMs = Measure(small, 15);
    const double lawyerMs = Measure(ReadFile(LAWYER_SCRIPT), 15);
    if (smallMs < 0 || lawyerMs < 0) {
        std::fprintf(stderr, "play did not answer\n");
        return 1;
    }
    std::printf("save of main.lua to the first frame of the new script, median of 15 saves (60 Hz window)\n");
    std::printf("%-36s %8.1f ms\n", "a small game", smallMs);
    std::printf("%-36s %8.1f ms\n", "the Lawyer demo (136 pictures)", lawyerMs);
    return 0;
}
