#pragma once

// Private to src/platform/physics: where Bullet's memory comes from.

#include "platform/base/BlockHeap.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

/// Every block Bullet takes (collision objects, shapes, broadphase proxies and tree nodes,
/// contact manifolds, its arrays) comes from one BlockHeap, so that colliders switched on and
/// off in play, and the broadphase moving them between its trees, reuse blocks instead of
/// taking new ones from the heap.
///
/// Bullet's allocator is one for the whole process and must free what it made, so the first
/// physics world installs the heap before it makes any Bullet object, for the rest of the
/// process. Each world holds a BulletMemory as its first member, a user of the heap until all
/// of its Bullet objects are gone.
class BulletMemory {
public:
    BulletMemory();

    [[nodiscard]] static BlockHeap& Heap();

    /// Keeps, or takes back, the blocks that a collider of `kind` takes when it is switched on
    /// as a static or a trigger: its collision object, its shape, its broadphase proxy and the
    /// two tree nodes its insertion makes.
    static void ReserveForCollider(ShapeKind kind);
    static void UnreserveForCollider(ShapeKind kind);

private:
    BlockHeap::Use _use;
};

}  // namespace Platform
