/*
 * Routes Bullet's allocations into one process-wide block heap and reserves room there ahead of
 * use. Constructing a BulletMemory installs the two hooks; each collider kind then reserves the
 * blocks it will need and gives back the same amount later. KeptRoom does likewise for a single
 * block that can be resized.
 */
#include "platform/physics/detail/BulletMemory.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

namespace Platform {
namespace {

void* AllocateForBullet(std::size_t size, int alignment) {
    return BulletMemory::Heap().Allocate(size, static_cast<std::size_t>(alignment));
}

void FreeForBullet(void* block) {
    BulletMemory::Heap().Free(block);
}

std::size_t ShapeSize(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
            return sizeof(btBoxShape);
        case ShapeKind::Sphere:
            return sizeof(btSphereShape);
        case ShapeKind::Capsule:
            return sizeof(btCapsuleShape);
    }
    return sizeof(btBoxShape);
}

// What one collider switched on takes from Bullet's allocator: each block with its count.
std::array<std::pair<std::size_t, std::size_t>, 4> ColliderBlocks(ShapeKind kind) {
    // Bullet's bounding tree joins leaves in pairs under inner nodes, so a leaf can cost two
    // nodes: its own and a parent.
    return {{{sizeof(btCollisionObject), 1},
             {ShapeSize(kind), 1},
             {sizeof(btDbvtProxy), 1},
             {sizeof(btDbvtNode), 2}}};
}

}  // namespace

BulletMemory::BulletMemory() : _use(Heap()) {
    static std::once_flag installed;
    // The hooks must be in place before Bullet allocates, or a block from its default allocator
    // would be freed into this heap.
    std::call_once(installed,
                   [] { btAlignedAllocSetCustomAligned(&AllocateForBullet, &FreeForBullet); });
}

// Never destroyed: a Bullet object that outlives every world, even into the process's exit,
// still goes back to the heap that made it.
BlockHeap& BulletMemory::Heap() {
    static BlockHeap* const heap = new BlockHeap;
    return *heap;
}

void BulletMemory::ReserveForCollider(ShapeKind kind) {
    for (const auto& [size, count] : ColliderBlocks(kind)) {
        Heap().Reserve(size, count);
    }
}

// Pass the kind given to ReserveForCollider, as the block sizes depend on it.
void BulletMemory::UnreserveForCollider(ShapeKind kind) {
    for (const auto& [size, count] : ColliderBlocks(kind)) {
        Heap().Unreserve(size, count);
    }
}

KeptRoom::~KeptRoom() {
    if (_bytes > 0) {
        BulletMemory::Heap().Unreserve(_bytes, 1);
    }
}

void KeptRoom::Keep(std::size_t bytes) {
    // The new room is reserved before the old is given up, so there is no moment without a
    // reservation.
    BulletMemory::Heap().Reserve(bytes, 1);
    if (_bytes > 0) {
        BulletMemory::Heap().Unreserve(_bytes, 1);
    }
    _bytes = bytes;
}

}  // namespace Platform
