// The physics world's rigid bodies: a compound of their colliders' shapes, mass properties,
// forces, and poses synced in before the step and written back after it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

int BodyGroup(const Rigidbody& body) {
    return body.IsKinematic() ? CollisionGroup::kKinematic : CollisionGroup::kDynamic;
}

// Bullet pairs two objects only if each one's mask accepts the other's group. A kinematic body
// names just the dynamic and trigger groups here; the query group is added for both kinds.
int BodyMask(const Rigidbody& body) {
    const int pairs = body.IsKinematic() ? CollisionGroup::kDynamic | CollisionGroup::kTrigger
                                         : CollisionGroup::kAll;
    return pairs | kQueryGroup;
}

// A Bullet transform carries no scale, so Assemble puts the object's scale into the shapes and
// their offsets instead.
btTransform ObjectPose(const Transform& transform) {
    return btTransform(ToBullet(transform.Rotation()), ToBullet(transform.Position()));
}

// Needs the current compound in the state, because the inertia is computed from it. The damping
// formula below gives, for a drag of 2, 1 - e^-2 = 0.865; after half a second 0.135^0.5 = 0.37 of
// the speed is left, which equals e^-1.
void ApplyMassProperties(Rigidbody& rigidbody) {
    BodyState& state = *rigidbody.State();
    btRigidBody& body = *state.body;
    // The kinematic bit is cleared first, so a body that has turned dynamic loses it while its
    // other flags stay.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rigidbody.IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        state.compound->calculateLocalInertia(rigidbody.Mass(), inertia);
        body.setMassProps(rigidbody.Mass(), inertia);
        // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION,
        // the state a formerly kinematic body is in.
        body.forceActivationState(ACTIVE_TAG);
    }
    // Comes after setMassProps, which marks a body of zero mass as static; writing the collected
    // flags replaces that mark.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    // Drag d means v' = -d v; Bullet keeps (1 - damping)^t of the speed after t seconds.
    body.setDamping(1.0f - std::exp(-rigidbody.Drag()), 1.0f - std::exp(-rigidbody.AngularDrag()));
    // Bullet reads this flag when the body is added to the world, so it has to be set before
    // addRigidBody.
    body.setFlags(rigidbody.UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
}

bool PartsResized(const BodyState& state) {
    return std::any_of(state.parts.begin(), state.parts.end(), [](const Collider* part) {
        return !SameDimensions(part->GetWorldShape(), part->State()->built);
    });
}

}  // namespace

// Rebuilds the body from its parts and puts it back into the world. Taking it out first also lets
// a changed group or mask take effect, as they are passed only to addRigidBody.
void PhysicsWorld::Impl::Assemble(Rigidbody& rigidbody) {
    BodyState& state = *rigidbody.State();
    btRigidBody& body = *state.body;
    if (body.isInWorld()) {
        world.removeRigidBody(&body);
    }
    const Transform& transform = rigidbody.GetTransform();
    const glm::vec3 scale = transform.LossyScale();
    // The old compound points at the parts' old shapes: both go only once the body holds
    // the new ones.
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(state.parts.size()));
    // The compound keeps bare pointers; this vector owns the new shapes until the parts take them
    // over.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (Collider* part : state.parts) {
        const WorldShape shape = part->GetWorldShape();
        part->State()->built = shape;
        shapes.push_back(MakeShape(shape));
        // The offset is scaled by hand: a centre of (1, 0, 0) under a scale of 2 lies at (2, 0, 0)
        // from the body's origin.
        const btTransform offset(btQuaternion::getIdentity(), ToBullet(part->Center() * scale));
        compound->addChildShape(offset, shapes.back().get());
    }
    body.setCollisionShape(compound.get());
    state.compound = std::move(compound);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        state.parts[i]->State()->shape = std::move(shapes[i]);
    }
    ApplyMassProperties(rigidbody);
    body.setWorldTransform(ObjectPose(transform));
    // With both transforms equal, Bullet sees no motion between the old pose and the new one.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    state.syncedAt = Transform::ChangeClock();
    world.addRigidBody(&body, BodyGroup(rigidbody), BodyMask(rigidbody));
    // The flag only keeps addRigidBody from setting the world's gravity; a value from an earlier
    // assembly would remain, so it is zeroed.
    if (!rigidbody.UseGravity()) {
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}
// Carries a transform changed since the last sync into Bullet. A change of size needs new shapes,
// and Assemble then sets the pose and stamp itself.
void PhysicsWorld::Impl::SyncBody(Rigidbody& rigidbody) {
    BodyState& state = *rigidbody.State();
    const Transform& transform = rigidbody.GetTransform();
    if (!transform.ChangedSince(state.syncedAt)) {
        return;
    }
    if (PartsResized(state)) {
        Assemble(rigidbody);
        return;
    }
    state.syncedAt = Transform::ChangeClock();
    btRigidBody& body = *state.body;
    body.setWorldTransform(ObjectPose(transform));
    // A kinematic body keeps its old interpolation transform, since Bullet derives its velocity
    // from the gap between the two and so lets it push what it touches.
    if (!rigidbody.IsKinematic()) {
        // Moved in code: a teleport, not a motion.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
    }
    // Refreshes the broadphase box now, so the body is found at its new place before the next
    // step.
    world.updateSingleAabb(&body);
}

bool PhysicsWorld::Impl::HasDynamicBodies() const {
    return std::any_of(bodies.begin(), bodies.end(),
                       [](const Rigidbody* b) { return !b->IsKinematic(); });
}

void PhysicsWorld::Impl::ApplyForces() {
    for (Rigidbody* rigidbody : bodies) {
        const glm::vec3& force = rigidbody->PendingForce();
        // A zero force is skipped because the activate call would wake a sleeping body for
        // nothing.
        if (!rigidbody->IsKinematic() && force != glm::vec3(0.0f)) {
            rigidbody->State()->body->applyCentralForce(ToBullet(force));
            rigidbody->State()->body->activate(true);
        }
    }
}

// Parents before children: writing a parent's pose moves its children's world poses.
void PhysicsWorld::Impl::WriteBackDynamicPoses() {
    writeBack.clear();
    for (Rigidbody* rigidbody : bodies) {
        // Sleeping bodies have not moved, and skipping them leaves their transforms unmarked as
        // changed.
        if (!rigidbody->IsKinematic() && rigidbody->State()->body->isActive()) {
            std::size_t depth = 0;
            for (const SceneObject* o = rigidbody->Object().Parent(); o; o = o->Parent()) {
                ++depth;
            }
            writeBack.emplace_back(depth, rigidbody);
        }
    }
    // If a child were written first at x = 5 and its parent then moved by 1, the child would end
    // up at 6.
    std::stable_sort(writeBack.begin(), writeBack.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [depth, rigidbody] : writeBack) {
        const btTransform& pose = rigidbody->State()->body->getWorldTransform();
        Transform& transform = rigidbody->GetTransform();
        transform.SetPosition(ToGlm(pose.getOrigin()));
        transform.SetRotation(ToGlm(pose.getRotation()));
    }
    // Read after the last write, so that the next SyncBody does not take the step's own poses for
    // moves made in code and teleport the bodies.
    const std::uint64_t now = Transform::ChangeClock();
    for (const auto& [depth, rigidbody] : writeBack) {
        rigidbody->State()->syncedAt = now;
    }
}

}  // namespace Platform
