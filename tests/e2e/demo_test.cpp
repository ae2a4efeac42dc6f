#include <fcntl.h>
#include <gmock/gmock.h>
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
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"
#include "support/environment.h"
#include "support/sanitizer.h"
#include "support/temp_folder.h"
#include "support/x_windows.h"

using namespace lawyer2d;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

// The demo, started with its standard error going to a file (and the environment given, else this one's).
class Demo {
public:
    explicit Demo(const std::string& executable, const std::string& errors,
                  const std::optional<std::vector<std::string>>& environment = std::nullopt,
                  const std::vector<std::string>& arguments = {}) {
        std::vector<char*> envp;
        if (environment) {
            for (const std::string& entry : *environment) envp.push_back(const_cast<char*>(entry.c_str()));
            envp.push_back(nullptr);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv = {const_cast<char*>(executable.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        started_ = posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(),
                               environment ? envp.data() : environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Demo() {
        if (started_ && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    bool Started() const { return started_; }
    pid_t Pid() const { return pid_; }
    // The exit status once the process has ended; nothing while it runs.
    std::optional<int> Status() {
        if (!status_ && started_) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        }
        return status_;
    }
    std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
        WaitFor([&] { return Status().has_value(); }, limit);
        return Status();
    }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    std::optional<int> status_;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
    bool Empty() const { return right < left; }
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

// What the window shows, and the box of every pixel that is not the grey background.
struct Shot {
    TPixmap pixels;
    Box lawyer;
};

std::optional<Shot> Screenshot(const TempFolder& folder, const std::string& window) {
    const std::string file = folder / "shot.png";
    if (Shell(std::string(SCREEN_GRAB) + " '" + file + "' " + window) != 0) return std::nullopt;
    Shot shot{LoadPixels(file), {}};
    if (shot.pixels.Empty()) return std::nullopt;
    Box& box = shot.lawyer;
    box = {shot.pixels.width, shot.pixels.height, -1, -1};
    for (int y = 0; y < shot.pixels.height; ++y)
        for (int x = 0; x < shot.pixels.width; ++x) {
            const std::uint8_t* p = shot.pixels.Pixel(x, y);
            if (std::abs(p[0] - 155) + std::abs(p[1] - 155) + std::abs(p[2] - 155) <= 6) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return shot;
}

// Screenshots until the Lawyer stands in a grey window, and the same box twice running (the demo drawn and idle).
std::optional<Shot> SteadyScreenshot(const TempFolder& folder, const std::string& window) {
    std::optional<Shot> last;
    std::optional<Shot> shot;
    WaitFor(
        [&] {
            last = std::move(shot);
            shot = Screenshot(folder, window);
            if (!shot || !last || shot->lawyer.Empty()) return false;
            const std::uint8_t* corner = shot->pixels.Pixel(0, 0);
            return corner[0] == 155 && corner[1] == 155 && corner[2] == 155 && shot->lawyer.left == last->lawyer.left &&
                   shot->lawyer.top == last->lawyer.top && shot->lawyer.right == last->lawyer.right;
        },
        30000ms);
    return shot;
}

} // namespace

// The demo the test plays: the build's own, or the one LAWYER_DEMO names (an
// installed demo started through its link in bin/, say).
static std::string DemoToPlay() {
    const char* other = std::getenv("LAWYER_DEMO");
    return other && *other ? other : DEMO_EXECUTABLE;
}

// The same game two ways: the C++ demo, and the runner playing the demo's script.
struct Program {
    const char* name;
    std::string executable;
    std::vector<std::string> arguments;
    const char* title;
};

class Plays : public testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(Demo, Plays,
                         testing::Values(Program{"Cpp", DemoToPlay(), {}, "lawyer-demo"},
                                         Program{"Lua", PLAY_EXECUTABLE, {LAWYER_GAME}, "play"}),
                         [](const testing::TestParamInfo<Program>& tested) { return std::string(tested.param.name); });

TEST_P(Plays, RunsWithTheArrowKeysAndEndsOnConfirmedEscape) {
    const Program& program = GetParam();
    ASSERT_TRUE(OnTestXServer()) << kNotOnTestXServer;
    TempFolder folder;
    const std::string errors = folder / "stderr.txt";
    Demo demo(program.executable, errors, std::nullopt, program.arguments);
    ASSERT_TRUE(demo.Started());
    const std::string window = WaitForWindow(program.title, 60000ms);
    ASSERT_FALSE(window.empty()) << ReadText(errors);
    // No window manager under Xvfb: give the window the focus ourselves.
    Shell("xdotool windowfocus --sync " + window);
    Shell("xdotool mousemove --sync --window " + window + " 600 20");

    const std::optional<Shot> before = SteadyScreenshot(folder, window);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->pixels.width, 640);
    EXPECT_EQ(before->pixels.height, 512);
    // Standing at (320, 240), the centre of its picture.
    EXPECT_NEAR(before->lawyer.CentreX(), 320, 12);
    EXPECT_NEAR(before->lawyer.CentreY(), 240, 12);

    // Right, held a moment at a time until the Lawyer has moved: a busy
    // machine may let the demo see a short press not at all. (How far it runs
    // in a given time is tested on a driven clock; a tenth of a second at 400
    // pixels a second keeps it well inside the window.)
    std::optional<Shot> after;
    double moved = 0;
    for (int tries = 0; tries < 20 && moved == 0; ++tries) {
        ASSERT_EQ(Shell("xdotool keydown Right sleep 0.1 keyup Right"), 0);
        after = SteadyScreenshot(folder, window);
        ASSERT_TRUE(after);
        moved = after->lawyer.CentreX() - before->lawyer.CentreX();
    }
    EXPECT_GT(moved, 0);
    EXPECT_NEAR(after->lawyer.CentreY(), before->lawyer.CentreY(), 1.5);
    EXPECT_EQ(after->lawyer.bottom - after->lawyer.top, before->lawyer.bottom - before->lawyer.top); // standing again

    // Escape asks; Cancel keeps the demo running.
    ASSERT_EQ(Shell("xdotool windowfocus --sync " + window + " key Escape"), 0);
    ASSERT_TRUE(AnswerDialog("Escape", 60000ms));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(demo.Status().has_value()) << "ended on Cancel";

    // Escape again and OK end it.
    ASSERT_EQ(Shell("xdotool windowfocus --sync " + window + " key Escape"), 0);
    ASSERT_TRUE(AnswerDialog("Return", 60000ms));
    EXPECT_EQ(demo.WaitForExit(60000ms), std::optional<int>(0));
    EXPECT_EQ(ReadText(errors), "");
}

TEST(Demo, LoadFailuresEndItWithTheirMessageAndCause) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> prepare;
        std::function<std::string(const TempFolder&)> errors;
    };
    const Case cases[] = {
        {"no Lawyer Anims", [](const TempFolder&) {},
         [](const TempFolder& folder) {
             return "Missing animation graphics!\nno picture named \"Run Up000\" in the pile; the folder \"Lawyer "
                    "Anims\" (in " +
                    fs::canonical(folder.Path()).string() + ") does not exist\n";
         }},
        {"a damaged picture",
         [](const TempFolder& folder) {
             const fs::path pictures = fs::path(DEMO_EXECUTABLE).parent_path() / "Lawyer Anims";
             fs::copy(pictures, folder / "Lawyer Anims");
             std::string damaged = ReadText((pictures / "Face Up.png").string());
             damaged.resize(damaged.size() / 2);
             folder.Write("Lawyer Anims/Face Up.png", damaged);
         },
         [](const TempFolder&) {
             return std::string(
                 "Couldnt load image! might not exist!\nLawyer Anims/Face Up.png: PNG data ends early\n");
         }},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        fs::copy_file(DEMO_EXECUTABLE, folder / "lawyer-demo");
        c.prepare(folder);
        // Started from elsewhere: the demo finds its pictures beside itself.
        Demo demo(folder / "lawyer-demo", folder / "stderr.txt");
        ASSERT_TRUE(demo.Started());
        EXPECT_EQ(demo.WaitForExit(60000ms), std::optional<int>(255)) << c.what;
        EXPECT_EQ(ReadText(folder / "stderr.txt"), c.errors(folder)) << c.what;
    }
}

namespace {

// An X server of its own (Xvfb, without its GLX extension unless `openGl`),
// for as long as the object lives or until it is killed.
class XServerOfItsOwn {
public:
    explicit XServerOfItsOwn(bool openGl) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        // Both ends above 3, so that the child's descriptor 3 is only the copy made for it.
        const int fds[2] = {fcntl(ends[0], F_DUPFD_CLOEXEC, 10), fcntl(ends[1], F_DUPFD_CLOEXEC, 10)};
        close(ends[0]);
        close(ends[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::vector<const char*> argv = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "640x480x24"};
        if (!openGl) argv.insert(argv.end(), {"-extension", "GLX"});
        argv.push_back(nullptr);
        started_ = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv.data()), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        while (started_ && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServerOfItsOwn() { End(SIGTERM); }
    XServerOfItsOwn(const XServerOfItsOwn&) = delete;
    XServerOfItsOwn& operator=(const XServerOfItsOwn&) = delete;

    // Ends the server at once, its clients' connections with it.
    void Kill() { End(SIGKILL); }

    const std::string& Display() const { return display_; } // empty when it did not start

private:
    void End(int signal) {
        if (!started_) return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        started_ = false;
    }

    pid_t pid_ = 0;
    bool started_ = false;
    std::string display_;
};

} // namespace

TEST(Demo, WithoutAUsableVideoSystemItEndsAndSaysWhy) {
    // A display number no X server listens on.
    int unused = 4000;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
    const std::string missing = ":" + std::to_string(unused);
    const XServerOfItsOwn noGl(false);
    ASSERT_FALSE(noGl.Display().empty()) << "Xvfb did not start";
    const XServerOfItsOwn withGl(true);
    ASSERT_FALSE(withGl.Display().empty()) << "Xvfb did not start";
    struct Case {
        std::vector<std::string> settings;
        std::string cause;
    };
    const Case cases[] = {
        {{}, "no X display (DISPLAY is not set)"},
        {{"DISPLAY=" + missing},
         "the X display \"" + missing +
             "\" named by DISPLAY cannot be opened (no X server answers there, or it refuses this program)"},
        // SDL's own reason.
        {{"DISPLAY=" + noGl.Display()}, "SDL could not make a 640 x 512 OpenGL window: GLX is not supported"},
        // A driver the user names is taken as it is, even one that does not exist.
        {{"DISPLAY=" + noGl.Display(), "SDL_VIDEODRIVER=nowhere"},
         "SDL could not start the video driver \"nowhere\" named by SDL_VIDEODRIVER: nowhere not available"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // Nothing of SDL's own choosing, and no Wayland to fall back on.
        Demo demo(DEMO_EXECUTABLE, folder / "stderr.txt",
                  EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, c.settings));
        ASSERT_TRUE(demo.Started());
        EXPECT_EQ(demo.WaitForExit(60000ms), std::optional<int>(255)) << c.cause;
        EXPECT_EQ(ReadText(folder / "stderr.txt"), "Unable to set graphics mode\n" + c.cause + "\n");
    }
    // GLX without a driver to draw with: the driver's and the server's
    // complaints, then the failure and SDL's reason, never Xlib's exit.
    TempFolder folder;
    Demo demo(DEMO_EXECUTABLE, folder / "stderr.txt",
              EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                              {"DISPLAY=" + withGl.Display(), "LIBGL_DRIVERS_PATH=/nonexistent"}));
    ASSERT_TRUE(demo.Started());
    EXPECT_EQ(demo.WaitForExit(60000ms), std::optional<int>(255));
    EXPECT_THAT(ReadText(folder / "stderr.txt"),
                testing::HasSubstr("Unable to set graphics mode\nSDL could not make "));
}

TEST(Demo, TheXServerGoneWhileItStartsEndsItWithTheCause) {
    // The server killed at moments from before the demo connects to after
    // its window is up, through the driver's loading in between.
    for (int delay : {0, 10, 20, 30, 40, 50, 60, 80, 120, 250}) {
        XServerOfItsOwn server(true);
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        TempFolder folder;
        Demo demo(DEMO_EXECUTABLE, folder / "stderr.txt",
                  EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {"DISPLAY=" + server.Display()}));
        ASSERT_TRUE(demo.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        server.Kill();
        EXPECT_EQ(demo.WaitForExit(60000ms), std::optional<int>(255)) << delay << " ms";
        const std::string errors = ReadText(folder / "stderr.txt");
        const std::string lost = "the connection to the X server \"" + server.Display() + "\" was lost\n";
        // While the window is set up, the failure's message comes first.
        const bool settingUp = errors.rfind("Unable to set graphics mode\n", 0) == 0;
        EXPECT_TRUE(settingUp || errors == lost) << delay << " ms: " << errors;
    }
}

namespace {

// Ids of the processes that run this executable.
std::vector<pid_t> ProcessesRunning(const fs::path& executable) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unreadable;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", unreadable);
        if (!unreadable && exe == executable) found.push_back(std::stoi(name));
    }
    return found;
}

} // namespace

// A signal that ends the demo while its Confirm dialog is up ends the
// dialog's own process too: no window and no process is left.
TEST(Demo, ASignalDuringTheDialogLeavesNothingBehind) {
    ASSERT_TRUE(OnTestXServer()) << kNotOnTestXServer;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(testing::Message() << "signal " << signal);
        TempFolder folder;
        const fs::path executable = fs::canonical(folder.Path()) / "lawyer-demo";
        fs::copy_file(DEMO_EXECUTABLE, executable);
        fs::create_directory_symlink(fs::path(DEMO_EXECUTABLE).parent_path() / "Lawyer Anims", folder / "Lawyer Anims");
        Demo demo(executable.string(), folder / "stderr.txt");
        ASSERT_TRUE(demo.Started());
        const std::string window = WaitForWindow("lawyer-demo", 60000ms);
        ASSERT_FALSE(window.empty()) << ReadText(folder / "stderr.txt");
        std::string dialog;
        ASSERT_TRUE(WaitFor(
            [&] {
                Shell("xdotool windowfocus --sync " + window + " key Escape");
                dialog = WaitForWindow("Confirm", 1000ms);
                return !dialog.empty();
            },
            60000ms));
        ASSERT_EQ(ProcessesRunning(executable).size(), 2u); // the demo and its dialog

        kill(demo.Pid(), signal);
        EXPECT_EQ(demo.WaitForExit(60000ms), std::optional<int>(128 + signal));
        EXPECT_TRUE(WaitFor([&] { return ProcessesRunning(executable).empty(); }, 60000ms));
        EXPECT_TRUE(WaitFor([&] { return FindWindowByTitle("Confirm").empty(); }, 60000ms));
    }
}

// The Lawyer in Lua, with a typo saved into its script while it runs and then
// taken out again.
TEST(Play, ATypoShowsTheErrorScreenAndTheFixBringsTheGameBack) {
    TempFolder folder;
    const std::string script = ReadText(std::string(LAWYER_GAME) + "/main.lua");
    folder.Write("main.lua", script);
    const std::string errors = folder / "stderr.txt";
    Demo play(PLAY_EXECUTABLE, errors, std::nullopt, {folder.Path().string()});
    ASSERT_TRUE(play.Started());
    const std::string window = WaitForWindow("play", 60000ms);
    ASSERT_FALSE(window.empty()) << ReadText(errors);
    const std::optional<Shot> before = SteadyScreenshot(folder, window);
    ASSERT_TRUE(before);
    EXPECT_NEAR(before->lawyer.CentreX(), 320, 12);

    auto corner = [&](int r, int g, int b) {
        return WaitFor(
            [&] {
                const std::optional<Shot> shot = Screenshot(folder, window);
                if (!shot) return false;
                const std::uint8_t* p = shot->pixels.Pixel(0, 0);
                return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) <= 6;
            },
            30000ms);
    };
    folder.Write("main.lua", script + "\nfunction broken(\n");
    EXPECT_TRUE(corner(44, 14, 24)) << "no error screen";
    const std::string lines = std::to_string(std::count(script.begin(), script.end(), '\n') + 3);
    EXPECT_NE(ReadText(errors).find("main.lua:" + lines + ":"), std::string::npos) << ReadText(errors);
    EXPECT_FALSE(play.Status().has_value()) << "ended on the typo";

    folder.Write("main.lua", script);
    EXPECT_TRUE(corner(155, 155, 155)) << "the game did not come back";
    const std::optional<Shot> after = SteadyScreenshot(folder, window);
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->lawyer.CentreX(), 320, 12); // started afresh
}

// Under an address-space limit too small for OpenGL the demo fails at once
// with the graphics-mode message and says it ran out of memory.
TEST(Demo, UnderAnAddressSpaceLimitItFailsCleanlyAndSaysWhy) {
    if (kAddressSanitizer) GTEST_SKIP() << "a build with AddressSanitizer cannot run under an address-space limit";
    for (int megabytes : {100, 200, 300}) {
        SCOPED_TRACE(testing::Message() << "--as=" << megabytes << "M");
        TempFolder folder;
        const std::string start = folder.Write("start", "#!/bin/sh\nulimit -v " + std::to_string(megabytes * 1024) +
                                                            " && exec '" DEMO_EXECUTABLE "'\n");
        fs::permissions(start, fs::perms::owner_all);
        Demo demo(start, folder / "stderr.txt");
        ASSERT_TRUE(demo.Started());
        EXPECT_EQ(demo.WaitForExit(60000ms), std::optional<int>(255));
        EXPECT_EQ(ReadText(folder / "stderr.txt").rfind("Unable to set graphics mode\nout of memory: ", 0), 0u)
            << ReadText(folder / "stderr.txt");
    }
}
