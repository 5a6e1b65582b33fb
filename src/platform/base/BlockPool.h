#pragma once

#include <cstddef>

namespace Platform {

/// Memory for short-lived objects of a few small sizes that come and go every few frames
/// (routine frames, scheduler entries): a freed block waits on a list of its size class for the
/// next request of that class instead of going back to the heap, so that play which builds
/// nothing allocates nothing once warm. The lists keep what the busiest moment needed. Blocks
/// above kLargest bytes go to the heap as usual. Main thread only, as the engine is.
class BlockPool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kLargest = 2048;

    [[nodiscard]] static void* Allocate(std::size_t size);
    /// `size` is the one given to Allocate.
    static void Release(void* block, std::size_t size) noexcept;
    /// Makes sure that `count` blocks of `size` bytes exist, in use or waiting, so that that
    /// many can live at once without the heap. An owner calls it as the things that will need
    /// blocks are built (a level's colliders), so play does not find the busiest moment first.
    static void Reserve(std::size_t size, std::size_t count);
};

}  // namespace Platform
