// Start-up benchmark of the demo.
//
//   startup_bench [benchmark options]
//
// Reads "Lawyer Anims" beside the executable. With a display (DISPLAY set)
// the pictures go to the real SDL/OpenGL backend; without one to a backend
// that keeps only their sizes. At the end it prints the ratio of the folder
// load to bare libpng decoding of the same files (goal: at most 1.3) and a
// frame's Update + Draw as a share of the 16.7 ms frame budget (goal: under 1%).

#include <benchmark/benchmark.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/null_backend.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"

using namespace lawyer2d;

extern char** environ;

namespace {

const char* kFolder = "Lawyer Anims";
const char* kChildFlag = "--first-frame-child";

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<std::string> PngPaths() {
    std::vector<std::string> paths;
    for (const std::string& entry : ListFolder(kFolder, 1))
        if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".png") == 0)
            paths.push_back(std::string(kFolder) + "/" + entry);
    return paths;
}

// The same files decoded to RGBA with libpng alone, read from disk each time.
void BM_BareLibpngDecode(benchmark::State& state) {
    const std::vector<std::string> paths = PngPaths();
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            std::ifstream in(path, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) continue;
            image.format = PNG_FORMAT_RGBA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.counters["files"] = static_cast<double>(paths.size());
}

// LoadFolder of the Lawyer's folder into a fresh pile: decoding, masking and upload.
void BM_LoadFolder(benchmark::State& state) {
    for (auto _ : state) {
        auto pile = GraphicPile::Create();
        LoadFolder(kFolder, *pile);
        benchmark::DoNotOptimize(pile->count);
    }
}

// One frame's Scene Update + Draw, the Lawyer running; the present and clear
// between frames are not timed.
void BM_SceneUpdateDraw(benchmark::State& state) {
    const ScenePtr scene = Scene::Create();
    scene->keys = {0, 0, 0, 0}; // no key is held under the benchmark: run right by hand instead
    int frame = 0;
    for (auto _ : state) {
        deltaTime = 0.016f;
        scene->Update();
        scene->lawyer->moving = 1;
        scene->lawyer->x = 320.0f + static_cast<float>(frame++ % 100);
        scene->Draw(0, 0);
        state.PauseTiming();
        PresentFrame();
        ClearFrame();
        state.ResumeTiming();
    }
}

// Forwards everything to the real backend and ends the process at the first
// presented frame, writing the monotonic time of that moment to stdout.
class FirstFrameBackend : public SdlBackend {
public:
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

// Process start (spawn) to the first presented frame of the demo's own
// start-up: window, clock, clear colour, the Scene with its folder load, one frame.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const std::string self = ExecutableFolder() + "/startup_bench";
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(kChildFlag), nullptr};
        pid_t child = 0;
        const double start = MonotonicSeconds();
        const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char text[64] = {};
        const ssize_t got = spawned == 0 ? read(out[0], text, sizeof text - 1) : -1;
        close(out[0]);
        int status = 0;
        if (spawned == 0) waitpid(child, &status, 0);
        if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the start-up child did not present a frame");
            return;
        }
        state.SetIterationTime(std::strtod(text, nullptr) - start);
    }
}

// Keeps each benchmark's mean real time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kChildFlag) == 0) return RunFirstFrameChild();

    EnterExecutableFolder();
    if (PngPaths().empty()) {
        std::fprintf(stderr, "no PNG files in \"%s\" beside the benchmark\n", kFolder);
        return 1;
    }
    const bool display = HaveDisplay();
    if (display) {
        SetBackend(std::make_shared<SdlBackend>());
        OpenGraphics(ScreenWidth, ScreenHeight, 0, 60);
    } else {
        SetBackend(std::make_shared<NullBackend>());
    }

    benchmark::RegisterBenchmark("BM_BareLibpngDecode", BM_BareLibpngDecode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadFolder", BM_LoadFolder)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SceneUpdateDraw", BM_SceneUpdateDraw)->Unit(benchmark::kMicrosecond)->Iterations(300);
    if (display)
        benchmark::RegisterBenchmark("BM_ProcessStartToFirstFrame", BM_ProcessStartToFirstFrame)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);

    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& s = reporter.seconds;
    std::printf("\nbackend: %s\n", display ? "SDL2/OpenGL" : "none (no display)");
    if (s.count("BM_LoadFolder") && s.count("BM_BareLibpngDecode"))
        std::printf("folder load / bare libpng decoding: %.2f (goal: at most 1.30)\n",
                    s["BM_LoadFolder"] / s["BM_BareLibpngDecode"]);
    if (s.count("BM_SceneUpdateDraw/iterations:300"))
        std::printf("Scene Update + Draw: %.4f%% of the 16.7 ms frame budget (goal: under 1%%)\n",
                    100.0 * s["BM_SceneUpdateDraw/iterations:300"] / (1.0 / 60.0));
    benchmark::Shutdown();
    return 0;
}
