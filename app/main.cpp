#include "app/App.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// A running count of heap allocations, so `--bench` can report allocations per frame. One relaxed increment
// per allocation costs nothing measurable.
std::atomic<uint64_t> s_Allocations{0};
uint64_t AllocationCount() { return s_Allocations.load(std::memory_order_relaxed); }
}  // namespace

void* operator new(std::size_t size) {
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The library's temporary buffers use the no-throw forms; they must pair with the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    app::App game;
    game.SetAllocationCounter(&AllocationCount);
    return game.Main(argc, argv);
}
