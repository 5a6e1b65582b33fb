#pragma once

// Private to src/platform/physics: where Bullet's memory comes from.

#include <LinearMath/btAlignedObjectArray.h>

#include <cstddef>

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

/// The room of one of a world's Bullet arrays, reserved in the heap for as long as it stands: a
/// block taken for it must not be one that waits for a collider's switch-on, or that switch-on
/// goes to the system's heap in play.
class KeptRoom {
public:
    KeptRoom() = default;
    KeptRoom(const KeptRoom&) = delete;
    KeptRoom& operator=(const KeptRoom&) = delete;
    ~KeptRoom();

    /// Gives `array` room for `count` elements (never less than it has).
    template <typename T>
    void Grow(btAlignedObjectArray<T>& array, int count) {
        if (array.capacity() < count) {
            // T is often a pointer: the array's block holds the pointers themselves.
            const std::size_t element = sizeof(T);  // NOLINT(bugprone-sizeof-expression)
            Keep(element * static_cast<std::size_t>(count));
            array.reserve(count);
        }
    }

private:
    // Reserves a block of `bytes` and takes back the reservation of the one it replaces.
    void Keep(std::size_t bytes);

    std::size_t _bytes = 0;
};

}  // namespace Platform
