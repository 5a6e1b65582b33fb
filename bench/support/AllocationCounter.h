#pragma once

#include <cstddef>

namespace Bench {

/// Heap allocations made by this process so far (counted by the replaced global operator new
/// of AllocationCounter.cpp, linked into every benchmark).
std::size_t AllocationCount();
/// Those made by the calling thread: a frame's own, without the workers' (a navigation bake, a
/// save being written) that run beside it.
std::size_t ThreadAllocationCount();
/// Heap blocks the calling thread took from malloc and its kin directly, outside operator new:
/// the C libraries beneath the game (Bullet, Detour, stb_truetype) allocate that way, unseen by
/// the counts above.
std::size_t ThreadLibraryAllocationCount();

}  // namespace Bench
