// The physics world's standalone colliders: statics and triggers with a collision object of
// their own, outside any rigid body.
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/Transform.h"

namespace Platform {

// The collider's state must already exist. Bullet keeps raw pointers to the object, shape and
// collider, so all three must stay alive until RemoveStandalone.
void PhysicsWorld::Impl::AddStandalone(Collider& collider) {
    ColliderState& state = *collider.State();
    const WorldShape shape = collider.GetWorldShape();
    state.built = shape;
    state.shape = MakeShape(shape);
    state.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *state.object;
    object.setCollisionShape(state.shape.get());
    object.setWorldTransform(btTransform(ToBullet(shape.rotation), ToBullet(shape.center)));
    object.setUserPointer(&collider);
    object.setUserIndex(static_cast<int>(OwnerKind::Collider));
    // The pose was just applied, so SyncStandalone skips this collider until its transform changes
    // again.
    state.syncedAt = Transform::ChangeClock();
    if (collider.IsTrigger()) {
        // Contacts are still found, for the overlap reports, but push nothing. Staying active lets
        // a trigger be tested even against sleeping statics.
        object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object.setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&object, CollisionGroup::kTrigger,
                                 CollisionGroup::kAll | kQueryGroup);
    } else {
        // Sleeping: Bullet refreshes no box for it; pairs with active objects still run.
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // The mask below leaves out kStatic, so two statics never pair.
        object.setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&object, CollisionGroup::kStatic,
                                 CollisionGroup::kDynamic | CollisionGroup::kTrigger | kQueryGroup);
    }
    standalone.push_back(&collider);
}

void PhysicsWorld::Impl::RemoveStandalone(Collider& collider) {
    ColliderState& state = *collider.State();
    // The object leaves the world before it and its shape are freed, since Bullet still points at
    // both.
    world.removeCollisionObject(state.object.get());
    state.object.reset();
    state.shape.reset();
    std::erase(standalone, &collider);
}

void PhysicsWorld::Impl::SyncStandalone(Collider& collider) {
    ColliderState& state = *collider.State();
    if (!collider.GetTransform().ChangedSince(state.syncedAt)) {
        return;
    }
    state.syncedAt = Transform::ChangeClock();
    const WorldShape shape = collider.GetWorldShape();
    btCollisionObject& object = *state.object;
    if (!SameDimensions(shape, state.built)) {
        // The old shape lives to the end of this block, after the object has switched to the new
        // one and its cached pairs are cleaned. A pure move or turn skips the block and keeps the
        // shape.
        std::unique_ptr<btCollisionShape> old = std::move(state.shape);
        state.shape = MakeShape(shape);
        object.setCollisionShape(state.shape.get());
        state.built = shape;
        // The pair algorithms were made for the old shape.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                  &dispatcher);
    }
    object.setWorldTransform(btTransform(ToBullet(shape.rotation), ToBullet(shape.center)));
    // Moving the object leaves its broadphase box behind; without this update, pairs and rays
    // would be looked up at the old place.
    world.updateSingleAabb(&object);
}

}  // namespace Platform
