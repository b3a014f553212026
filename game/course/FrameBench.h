#pragma once
// Frame-time measurement of a running world, for the frame benchmark and `shavings --bench FRAMES`:
//
//     FrameBenchStats stats = RunFrameBench(world, 3000, 1.0f / 60.0f, &CountAllocations);
//     Log::Info("{}", FormatFrameBench(stats));
//
// Each World::Frame is timed on its own (game logic, physics, mesh building and whatever renderer is installed).
// Heap allocations are counted only when the caller can: a binary that replaces the global operator new passes
// a function returning its running count. Frames in which the chisel holds a shaving that was already growing
// the frame before are reported apart: those must not allocate.

#include <cstdint>
#include <string>

namespace engine {
class World;
}

struct FrameBenchStats {
    uint64_t Frames = 0;
    double MedianMs = 0.0;
    double P99Ms = 0.0;
    double MaxMs = 0.0;
    double MeanMs = 0.0;
    bool CountedAllocations = false;
    double AllocationsPerFrame = 0.0;
    uint64_t FramesWithAllocations = 0;
    // Frames with a shaving growing since the frame before, and the allocations made in them.
    uint64_t GrowingFrames = 0;
    double AllocationsPerGrowingFrame = 0.0;
    uint64_t GrowingFramesWithAllocations = 0;
};

using AllocationCountFn = uint64_t (*)();

// Runs `frames` frames of `dt` seconds each.
FrameBenchStats RunFrameBench(engine::World& world, uint64_t frames, float dt, AllocationCountFn allocations = nullptr);

// One line: frames, median and 99th-percentile frame time, allocations per frame (all and while digging).
std::string FormatFrameBench(const FrameBenchStats& stats);
