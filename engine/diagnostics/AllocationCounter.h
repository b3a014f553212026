#pragma once
// A count of every heap allocation the binary makes, for tests that assert a steady frame allocates nothing and
// for benchmarks and `--bench` runs that report allocations per frame.
//
// Linking engine_diagnostics replaces the global operator new and delete (every replaceable form) of that
// binary with ones that count and then use malloc/aligned_alloc and free. Link it only into binaries that count.

#include <cstdint>

namespace engine::diagnostics {

// Heap allocations made through operator new, in every thread, since the program started.
uint64_t AllocationCount();

// Heap allocations made since it was constructed:
//     AllocationScope scope;
//     world.Frame(dt);
//     EXPECT_EQ(scope.Count(), 0u);
class AllocationScope {
public:
    AllocationScope() : m_Start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - m_Start; }

private:
    uint64_t m_Start;
};

}  // namespace engine::diagnostics
