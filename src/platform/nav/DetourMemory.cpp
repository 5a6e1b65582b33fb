#include "platform/nav/DetourMemory.h"

#include <DetourAlloc.h>

#include <cstddef>
#include <mutex>

namespace Platform {
namespace {

// Never destroyed: Detour objects freed during the process's exit still find it.
BlockHeap& DetourHeap() {
    static BlockHeap* const heap = new BlockHeap;
    return *heap;
}

void* AllocateForDetour(std::size_t size, dtAllocHint /*hint*/) {
    return DetourHeap().Allocate(size);
}

void FreeForDetour(void* block) {
    DetourHeap().Free(block);
}

}  // namespace

DetourMemory::DetourMemory() : _use(DetourHeap()) {
    static std::once_flag installed;
    std::call_once(installed, [] { dtAllocSetCustom(&AllocateForDetour, &FreeForDetour); });
}

BlockHeap::Counts DetourMemory::Blocks() {
    return DetourHeap().Blocks();
}

}  // namespace Platform
