#pragma once
// Counts the heap allocations made through operator new in this test binary (AllocationCounter.cpp replaces
// the global operator new for it).

#include <cstddef>

namespace ui_test {

size_t AllocationCount();

}  // namespace ui_test
