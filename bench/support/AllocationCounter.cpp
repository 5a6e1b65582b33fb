#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// glibc's own allocator, under the names it keeps for programs that put theirs in front.
// NOLINTBEGIN(bugprone-reserved-identifier): those names are glibc's, not ours.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {
std::atomic<std::size_t> g_allocations{0};
thread_local std::size_t t_allocations = 0;
thread_local std::size_t t_libraryAllocations = 0;
}  // namespace

std::size_t Bench::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

std::size_t Bench::ThreadAllocationCount() {
    return t_allocations;
}

std::size_t Bench::ThreadLibraryAllocationCount() {
    return t_libraryAllocations;
}

// The C libraries beneath the game (Bullet, Detour, stb_truetype) take memory from malloc and
// its kin, which operator new never sees: these stand in front of glibc's to count them.
extern "C" {
void* malloc(std::size_t size) {
    ++t_libraryAllocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++t_libraryAllocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ++t_libraryAllocations;
    return __libc_realloc(block, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    ++t_libraryAllocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++t_libraryAllocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    ++t_libraryAllocations;
    *block = __libc_memalign(alignment, size);
    return *block ? 0 : ENOMEM;
}
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (void* p = __libc_malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
