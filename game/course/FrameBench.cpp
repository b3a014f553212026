/*
 * Steps the world a fixed number of times, timing each step and reading the caller's allocation
 * counter around it, then reduces the samples to statistics and a printable line. Allocations go
 * into one total for all frames and another for frames where the chisel was digging both before
 * and after the step.
 */
#include "game/course/FrameBench.h"

#include "engine/core/World.h"
#include "game/carving/ChiselScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

bool ShavingGrowing() {
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    return chisel && chisel->IsDigging();
}

// Expects ascending values. With 4 samples, p 0.5 gives index 2, the upper of the middle two, and
// 0.99 gives 3.96, cut to 3. The min keeps p = 1 on the last sample.
double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[index];
}

}  // namespace

FrameBenchStats RunFrameBench(engine::World& world, uint64_t frames, float dt, AllocationCountFn allocations) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    // Reserved up front so that storing a sample never reallocates during the run.
    times.reserve(frames);
    FrameBenchStats stats;
    stats.CountedAllocations = allocations != nullptr;
    uint64_t allocated = 0;
    uint64_t allocatedGrowing = 0;
    bool wasGrowing = ShavingGrowing();

    for (uint64_t i = 0; i < frames; ++i) {
        // Read before the clock starts and again after it stops, so the counter calls are not part
        // of the frame time.
        const uint64_t before = allocations ? allocations() : 0;
        const Clock::time_point start = Clock::now();
        world.Frame(dt);
        const Clock::time_point end = Clock::now();
        const uint64_t made = allocations ? allocations() - before : 0;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());

        const bool growing = ShavingGrowing();
        allocated += made;
        if (made > 0) ++stats.FramesWithAllocations;
        // A frame where digging starts or ends is left out: over the states no, yes, yes, no only
        // the middle step counts as growing.
        if (growing && wasGrowing) {
            ++stats.GrowingFrames;
            allocatedGrowing += made;
            if (made > 0) ++stats.GrowingFramesWithAllocations;
        }
        wasGrowing = growing;
    }

    stats.Frames = frames;
    // Without frames there is no sample to take the maximum from and the averages would divide by
    // zero.
    if (frames == 0) return stats;
    double total = 0.0;
    for (double t : times) total += t;
    stats.MeanMs = total / static_cast<double>(frames);
    // Percentile and the maximum taken from the back both rely on this order.
    std::sort(times.begin(), times.end());
    stats.MedianMs = Percentile(times, 0.5);
    stats.P99Ms = Percentile(times, 0.99);
    stats.MaxMs = times.back();
    stats.AllocationsPerFrame = static_cast<double>(allocated) / static_cast<double>(frames);
    if (stats.GrowingFrames > 0)
        stats.AllocationsPerGrowingFrame = static_cast<double>(allocatedGrowing) / static_cast<double>(stats.GrowingFrames);
    return stats;
}

std::string FormatFrameBench(const FrameBenchStats& s) {
    std::string line = fmt::format("{} frames: median {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms", s.Frames, s.MedianMs,
                                   s.P99Ms, s.MaxMs);
    // Zero counts would read as a measured result, so an uncounted run says so instead.
    if (!s.CountedAllocations) return line + "; allocations not counted";
    return line + fmt::format("; {:.2f} allocations per frame ({} frames allocated); while a shaving grows: "
                              "{:.2f} per frame over {} frames ({} allocated)",
                              s.AllocationsPerFrame, s.FramesWithAllocations, s.AllocationsPerGrowingFrame,
                              s.GrowingFrames, s.GrowingFramesWithAllocations);
}
