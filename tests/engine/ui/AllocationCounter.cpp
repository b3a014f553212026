#include "tests/engine/ui/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> s_Allocations{0};

void* Allocate(std::size_t size) {
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

size_t ui_test::AllocationCount() { return s_Allocations.load(std::memory_order_relaxed); }

// Out of line, so the compiler never pairs an inlined free() with a new-expression and warns about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return ::operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
