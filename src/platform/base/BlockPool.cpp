/*
 * Serves small blocks from one free list per size class, without a lock, and turns to operator new
 * when a list is empty. Released pooled blocks stay on their list, so the count of blocks made
 * only grows. Blocks carry no header: the size given on release must lead to the same class as on
 * allocation.
 */
#include "platform/base/BlockPool.h"

#include <array>
#include <new>

#include "platform/base/detail/AddressSanitizer.h"

namespace Platform {
namespace {

constexpr bool kPooled = !kAddressSanitized;

// A free block holds the link to the next free one of its class.
struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClassCount = BlockPool::kLargest / BlockPool::kGranule;

std::array<FreeBlock*, kClassCount> g_free{};
std::array<std::size_t, kClassCount> g_made{};

// Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31; zero would wrap, so callers turn it
// away first.
std::size_t ClassOf(std::size_t size) {
    return (size + BlockPool::kGranule - 1) / BlockPool::kGranule - 1;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t sizeClass = ClassOf(size);
    if (FreeBlock* block = g_free[sizeClass]) {
        g_free[sizeClass] = block->next;
        return block;
    }
    ++g_made[sizeClass];
    return ::operator new((sizeClass + 1) * kGranule);
}

void BlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) {
        return;
    }
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    g_free[sizeClass] = new (block) FreeBlock{g_free[sizeClass]};
}

void BlockPool::Reserve(std::size_t size, std::size_t count) {
    if (!kPooled || size == 0 || size > kLargest) {
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    // The count is a total, not an addition: reserving 10 and then 6 builds nothing the second
    // time.
    while (g_made[sizeClass] < count) {
        ++g_made[sizeClass];
        g_free[sizeClass] =
            new (::operator new((sizeClass + 1) * kGranule)) FreeBlock{g_free[sizeClass]};
    }
}

}  // namespace Platform
