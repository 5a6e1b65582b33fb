#pragma once

#include "platform/base/BlockHeap.h"

namespace Platform {

/// Every block Detour takes (a mesh's tiles, the tile cache's layers, the query's node pool)
/// comes from one BlockHeap. A tile that the cache rebuilds round an obstacle is made before the
/// tile it replaces is freed, each time: the block of the tile freed serves the next rebuild,
/// so carving in play allocates nothing once the heap holds a block of each size it needs.
///
/// Detour's allocator is one for the whole process and must free what it made, so the first
/// DetourMemory installs the heap, for the rest of the process, before the first Detour object
/// is made: every navigation mesh holds one as its first member (meshes are baked on workers,
/// which the heap allows). The navigation system holds one too, so that the blocks of one
/// level's mesh wait for the next level's instead of going back to the heap between them.
class DetourMemory {
public:
    DetourMemory();

    /// The blocks kept, in use and waiting, over the process.
    [[nodiscard]] static BlockHeap::Counts Blocks();

private:
    BlockHeap::Use _use;
};

}  // namespace Platform
