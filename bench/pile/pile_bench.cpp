// Look-ups by name in a pile of 10,000 pictures.
//
//   BM_GetByNameLast:      GraphicPile::GetByName of the last name added;
//   BM_BareMapFind:        the least the same look-up can cost, a find in a
//                          std::unordered_map of the names and a shared_ptr copy;
//   BM_AnimationCreate16:  Animation::Create finding its 16 frames, which are
//                          the last 16 entries of the pile.
// Prints whether GetByName stays under 100 ns.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>

#include "actors/animation.h"
#include "assets/graphic_pile.h"

using namespace lawyer2d;

namespace {

constexpr int kEntries = 10000;
constexpr int kFrames = 16;

std::string NameOf(int i) { return "Picture " + std::to_string(i); }

// kEntries entries; the last kFrames are the frames "Run Up000".."Run Up015".
GraphicPilePtr BigPile() {
    auto pile = GraphicPile::Create();
    for (int i = 0; i < kEntries; ++i) {
        pile->names.push_back(i < kEntries - kFrames ? NameOf(i)
                                                     : "Run Up" + Animation::ZeroPad(i - (kEntries - kFrames)));
        pile->pictures.push_back(std::make_shared<TImage>());
        ++pile->count;
    }
    return pile;
}

void BM_GetByNameLast(benchmark::State& state) {
    const GraphicPilePtr pile = BigPile();
    const std::string last = pile->names.back();
    pile->IndexOf(last); // the index is built on the first look-up, as in a game
    for (auto _ : state) benchmark::DoNotOptimize(pile->GetByName(last));
}

void BM_BareMapFind(benchmark::State& state) {
    const GraphicPilePtr pile = BigPile();
    std::unordered_map<std::string, int> index;
    for (int i = 0; i < kEntries; ++i) index.try_emplace(pile->names[static_cast<std::size_t>(i)], i);
    const std::string last = pile->names.back();
    for (auto _ : state) {
        const auto found = index.find(last);
        TImagePtr picture = pile->pictures[static_cast<std::size_t>(found->second)];
        benchmark::DoNotOptimize(picture);
    }
}

void BM_AnimationCreate16(benchmark::State& state) {
    const GraphicPilePtr pile = BigPile();
    pile->IndexOf("Run Up000");
    for (auto _ : state) benchmark::DoNotOptimize(Animation::Create("Run Up", pile, 1, 0.05f));
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ns[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_GetByNameLast", BM_GetByNameLast);
    benchmark::RegisterBenchmark("BM_BareMapFind", BM_BareMapFind);
    benchmark::RegisterBenchmark("BM_AnimationCreate16", BM_AnimationCreate16)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ns = reporter.ns;
    if (ns.count("BM_GetByNameLast") && ns.count("BM_BareMapFind")) {
        const double get = ns["BM_GetByNameLast"];
        std::printf(
            "\nGetByName of the last of %d names: %.1f ns, %.2f x a bare hash-map find (goal: under 100 ns): %s\n",
            kEntries, get, get / ns["BM_BareMapFind"], get < 100.0 ? "met" : "missed");
    }
    if (ns.count("BM_AnimationCreate16"))
        std::printf("Animation::Create of %d frames in a pile of %d: %.2f us\n", kFrames, kEntries,
                    ns["BM_AnimationCreate16"] / 1000.0);
    benchmark::Shutdown();
    return 0;
}
