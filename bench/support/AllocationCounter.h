#pragma once

#include <cstddef>

namespace Bench {

/// Heap allocations made by this process so far (counted by the replaced global operator new
/// of AllocationCounter.cpp, linked into every benchmark).
std::size_t AllocationCount();

}  // namespace Bench
