// Start-up benchmark of the demo.
//
//   startup_bench [benchmark options]
//
// Reads "Lawyer Anims" beside the executable. With a display (DISPLAY set)
// the pictures go to the real SDL/OpenGL backend; without one to a backend
// that keeps only their sizes. The process keeps to 4 of its cores (when it
// has more), so that the folder load decodes on 4 worker threads.
//
// The goals, judged on paired runs taken in turn (the machine may be shared):
//   LoadFolder of the 136 pictures at most 0.5 x stb_image reading and
//   decoding the same files on one core, each of the two timed in a process
//   of its own that has just opened its window, as a program loads its
//   pictures at start-up (in one process that opens window after window,
//   the work that follows runs slower for a while, whoever does it);
//   the demo's process start to its first frame at most 1.1 x an SDL2 program
//   that opens the same window and presents one frame, loading nothing.
// Also timed: one frame of the Scene, clear, Update, Draw and PresentFrame
// (the batch is drawn there) on an unpaced window.

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/delta_time.h"
#include "app/program.h"
#include "app/scene.h"
#include "assets/load_folder.h"
#include "platform/core/backend.h"
#include "platform/core/files.h"
#include "platform/core/null_backend.h"
#include "platform/core/runtime.h"
#include "platform/image/picture_loading.h"
#include "platform/sdl/sdl_backend.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace lawyer2d;

extern char** environ;

namespace {

const char* kFolder = "Lawyer Anims";
const char* kChildFlag = "--first-frame-child";
const char* kBareChildFlag = "--bare-window-child";
const char* kLoadChildFlag = "--folder-load-child";
const char* kStbChildFlag = "--stb-image-child";
constexpr int kLoadCores = 4;

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Work>
double SecondsOf(Work work) {
    const double start = MonotonicSeconds();
    work();
    return MonotonicSeconds() - start;
}

std::vector<std::string> PicturePaths() {
    std::vector<std::string> paths;
    for (const std::string& entry : ListFolder(kFolder, 1))
        if (entry.size() > 4 &&
            (entry.compare(entry.size() - 4, 4, ".png") == 0 || entry.compare(entry.size() - 4, 4, ".jpg") == 0))
            paths.push_back(std::string(kFolder) + "/" + entry);
    return paths;
}

// Keeps the process (and the children it starts) to the first `cores` of the
// cores it may use; the number it keeps to.
int KeepToCores(int cores) {
    cpu_set_t allowed, kept;
    CPU_ZERO(&kept);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &kept);
            ++taken;
        }
    sched_setaffinity(0, sizeof kept, &kept);
    return taken;
}

// The same files read and decoded to RGBA by stb_image, one after another on
// the calling thread.
void DecodeWithStb(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

void BM_StbImageOneCore(benchmark::State& state) {
    const std::vector<std::string> paths = PicturePaths();
    for (auto _ : state) DecodeWithStb(paths);
    state.counters["files"] = static_cast<double>(paths.size());
}

// A backend as the demo has it when it loads its folder: with a display, a
// window just opened, its first atlas page empty; its first textured draw is
// made and finished here, untimed, since compiling it is no part of loading.
// (Loads repeated into one window would time something the demo never does:
// the atlas keeps the room of pictures that are gone, so every load after the
// first would make and clear a new full-size page.)
void StartFreshBackend(bool display) {
    if (!display) {
        SetBackend(std::make_shared<NullBackend>());
        return;
    }
    SetBackend(std::make_shared<SdlBackend>());
    OpenGraphics(ScreenWidth, ScreenHeight, 0, 0);
    PrepareDrawing();
    ClearFrame();
    PresentFrame();
}

// Seconds of one LoadFolder of the Lawyer's folder into a fresh pile on a
// fresh backend: decoding on the worker threads, masking, and the upload on
// this thread.
double SecondsToLoadTheFolder(bool display) {
    StartFreshBackend(display);
    auto pile = GraphicPile::Create();
    const double start = MonotonicSeconds();
    LoadFolder(kFolder, *pile);
    const double seconds = MonotonicSeconds() - start;
    benchmark::DoNotOptimize(pile->count);
    return seconds;
}

void BM_LoadFolder(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(SecondsToLoadTheFolder(HaveDisplay()));
}

// One frame of the Scene, the Lawyer running: clear, Update, Draw, and
// PresentFrame, which draws the batch and presents it (unpaced).
void BM_SceneFrame(benchmark::State& state) {
    const ScenePtr scene = Scene::Create();
    scene->keys = {0, 0, 0, 0}; // no key is held under the benchmark: run right by hand instead
    int frame = 0;
    for (auto _ : state) {
        ClearFrame();
        deltaTime = 0.016f;
        scene->Update();
        scene->lawyer->moving = 1;
        scene->lawyer->x = 320.0f + static_cast<float>(frame++ % 100);
        scene->Draw(0, 0);
        PresentFrame();
    }
}

// Forwards everything to the real backend and ends the process at the first
// presented frame, writing the monotonic time of that moment to stdout.
class FirstFrameBackend : public SdlBackend {
public:
    // Unpaced: a paced window sleeps after each swap until the frame's turn
    // is over, so the time would be at least one frame after the window opened
    // however early the first frame was shown.
    void OpenGraphics(int width, int height, int depth, int /*hertz*/) override {
        SdlBackend::OpenGraphics(width, height, depth, 0);
    }
    void PresentFrame() override {
        SdlBackend::PresentFrame();
        std::printf("%.9f\n", MonotonicSeconds());
        std::fflush(stdout);
        std::_Exit(0);
    }
};

int RunFirstFrameChild() {
    EnterExecutableFolder();
    SetBackend(std::make_shared<FirstFrameBackend>());
    try {
        RunProgram();
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 255;
    }
    return 1;
}

// The two sides of the folder-load pair, each in a process of its own that
// has just opened its window, as a program loads its pictures at start-up:
// the seconds of LoadFolder, or of stb_image reading the same files on this
// one thread.
int RunFolderLoadChild() {
    EnterExecutableFolder();
    std::printf("%.9f\n", SecondsToLoadTheFolder(true));
    return 0;
}

int RunStbImageChild() {
    EnterExecutableFolder();
    const std::vector<std::string> paths = PicturePaths();
    StartFreshBackend(true);
    std::printf("%.9f\n", SecondsOf([&] { DecodeWithStb(paths); }));
    return 0;
}

// The least an SDL2 program does to show its first frame in the same kind of
// window: video, a 640x512 OpenGL window without depth or stencil, a
// context, a clear and a present.
int RunBareWindowChild() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 255;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth,
                                          ScreenHeight, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) return 255;
    glClearColor(0.6f, 0.6f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::printf("%.9f\n", MonotonicSeconds());
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs this executable with `flag`; the number the child writes to stdout
// and the monotonic time it was spawned at. False when it wrote none or failed.
bool RunChild(const char* flag, double& number, double& spawnedAt) {
    const std::string self = ExecutableFolder() + "/startup_bench";
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(flag), nullptr};
    pid_t child = 0;
    spawnedAt = MonotonicSeconds();
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char text[64] = {};
    const ssize_t got = spawned == 0 ? read(out[0], text, sizeof text - 1) : -1;
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    number = std::strtod(text, nullptr);
    return true;
}

// Seconds from spawning this executable with `flag` to the first frame the
// child reports; 0 when it reported none.
double SpawnToFirstFrame(const char* flag) {
    double frameAt = 0.0, spawnedAt = 0.0;
    return RunChild(flag, frameAt, spawnedAt) ? frameAt - spawnedAt : 0.0;
}

// The seconds a child reports for its timed work; 0 when it reported none.
double ChildSeconds(const char* flag) {
    double seconds = 0.0, spawnedAt = 0.0;
    return RunChild(flag, seconds, spawnedAt) ? seconds : 0.0;
}

// Process start (spawn) to the first presented frame of the demo's own
// start-up: window, clock, clear colour, the Scene with its folder load, one frame.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = SpawnToFirstFrame(kChildFlag);
        if (seconds <= 0.0) {
            state.SkipWithError("the start-up child did not present a frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareWindowStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = SpawnToFirstFrame(kBareChildFlag);
        if (seconds <= 0.0) {
            state.SkipWithError("the bare window child did not present a frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

struct Paired {
    double ratio = 0.0, low = 0.0, high = 0.0; // median and range of the pairs' ratios
    double ours = 0.0, theirs = 0.0; // median seconds of each
};

// `pairs` runs of each, taken in turn (which goes first alternates); the
// ratio of each pair, so that load that comes and goes falls on both alike.
template <typename Ours, typename Theirs>
Paired PairedRuns(int pairs, Ours ours, Theirs theirs) {
    std::vector<double> ratios, oursSeconds, theirSeconds;
    for (int pair = 0; pair < pairs; ++pair) {
        double a, b;
        if (pair % 2 == 0) {
            a = ours();
            b = theirs();
        } else {
            b = theirs();
            a = ours();
        }
        if (a <= 0.0 || b <= 0.0) return {};
        ratios.push_back(a / b);
        oursSeconds.push_back(a);
        theirSeconds.push_back(b);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(ratios), *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end()), median(oursSeconds), median(theirSeconds)};
}

// Keeps each benchmark's mean real time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kChildFlag) == 0) return RunFirstFrameChild();
    if (argc == 2 && std::strcmp(argv[1], kBareChildFlag) == 0) return RunBareWindowChild();
    if (argc == 2 && std::strcmp(argv[1], kLoadChildFlag) == 0) return RunFolderLoadChild();
    if (argc == 2 && std::strcmp(argv[1], kStbChildFlag) == 0) return RunStbImageChild();

    EnterExecutableFolder();
    const std::vector<std::string> paths = PicturePaths();
    if (paths.empty()) {
        std::fprintf(stderr, "no pictures in \"%s\" beside the benchmark\n", kFolder);
        return 1;
    }
    const int cores = KeepToCores(kLoadCores);
    const bool display = HaveDisplay();
    if (display) {
        SetBackend(std::make_shared<SdlBackend>());
        OpenGraphics(ScreenWidth, ScreenHeight, 0, 0);
    } else {
        SetBackend(std::make_shared<NullBackend>());
    }

    benchmark::RegisterBenchmark("BM_StbImageOneCore", BM_StbImageOneCore)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadFolder", BM_LoadFolder)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_SceneFrame", BM_SceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);
    if (display) {
        benchmark::RegisterBenchmark("BM_ProcessStartToFirstFrame", BM_ProcessStartToFirstFrame)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
        benchmark::RegisterBenchmark("BM_BareWindowStartToFirstFrame", BM_BareWindowStartToFirstFrame)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
    }

    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& s = reporter.seconds;
    std::printf("\nbackend: %s; kept to %d cores; ratios are medians [range] of runs paired in turn\n",
                display ? "SDL2/OpenGL" : "none (no display)", cores);
    const Paired load =
        display ? PairedRuns(
                      31, [] { return ChildSeconds(kLoadChildFlag); }, [] { return ChildSeconds(kStbChildFlag); })
                : PairedRuns(
                      31, [] { return SecondsToLoadTheFolder(false); },
                      [&] { return SecondsOf([&] { DecodeWithStb(paths); }); });
    StartFreshBackend(display);
    std::printf("LoadFolder of %zu pictures / stb_image on one core: %.2f [%.2f-%.2f] (%.1f ms / %.1f ms; goal: at "
                "most 0.50: %s)\n",
                paths.size(), load.ratio, load.low, load.high, load.ours * 1e3, load.theirs * 1e3,
                load.ratio <= 0.5 ? "met" : "missed");
    if (s.count("BM_SceneFrame/iterations:300"))
        std::printf("Scene frame (clear, Update, Draw, the batch drawn and presented): %.3f ms, %.1f%% of the 16.7 ms "
                    "frame budget\n",
                    s["BM_SceneFrame/iterations:300"] * 1e3, 100.0 * s["BM_SceneFrame/iterations:300"] / (1.0 / 60.0));
    if (display) {
        const Paired start = PairedRuns(
            15, [] { return SpawnToFirstFrame(kChildFlag); }, [] { return SpawnToFirstFrame(kBareChildFlag); });
        if (start.ratio > 0.0)
            std::printf("demo start to first frame / an SDL2 window that loads nothing: %.2f [%.2f-%.2f] (%.0f ms / "
                        "%.0f ms; goal: at most 1.10: %s)\n",
                        start.ratio, start.low, start.high, start.ours * 1e3, start.theirs * 1e3,
                        start.ratio <= 1.1 ? "met" : "missed");
        else
            std::printf("demo start to first frame: a child presented no frame\n");
    }
    benchmark::Shutdown();
    return 0;
}
