// bench_render: the mesh rebuild and particle benchmarks. Linked with engine_diagnostics, which replaces the
// global operator new to count heap allocations; each benchmark reports "allocs/frame" over the frames it
// timed. Steady state must show 0.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
