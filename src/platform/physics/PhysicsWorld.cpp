#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/base/BlockPool.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMemory.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

constexpr std::array<FramePhase, 1> kPhases{FramePhase::Physics};
// Rays asked for "without end" stop here: Bullet interpolates hit points along the segment in
// floats, so a longer segment would blur them.
constexpr float kLongestRay = 10000.0f;

// Remembers which child of a compound shape the closest hit was on.
struct ClosestHitWithPart : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int part = -1;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

Rigidbody* LiveBodyOf(const Collider& collider) {
    Rigidbody* body = collider.GetComponent<Rigidbody>();
    return body && body->State() ? body : nullptr;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ShapeKind::Capsule:
            return std::make_unique<btCapsuleShape>(shape.radius,
                                                    shape.height - 2.0f * shape.radius);
    }
    return nullptr;
}

bool SameDimensions(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.height == b.height;
}

// The cache hashes into tables as long as its pair array's room and makes them longer only as
// that room grows: an empty cache takes all of it, tables included, at once.
PairCacheWithRoom::PairCacheWithRoom(int pairs) {
    _pairRoom.Grow(getOverlappingPairArray(), pairs);
    _hashRoom.Grow(m_hashTable, pairs);
    _nextRoom.Grow(m_next, pairs);
    m_hashTable.resize(pairs, BT_NULL_PAIR);
    m_next.resize(pairs, BT_NULL_PAIR);
}

DispatcherWithRoom::DispatcherWithRoom(btCollisionConfiguration& configuration, int manifolds)
    : btCollisionDispatcher(&configuration) {
    _manifoldRoom.Grow(m_manifoldsPtr, manifolds);
}

PhysicsWorld::Impl::Impl() {
    // Only moved objects have their boxes refreshed (by the sync); sleeping statics are
    // skipped by Bullet's own pass.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // The default configuration sends sphere-box pairs through GJK+EPA (Bullet keeps its
    // analytic test behind a build switch): a detector sphere deep in a cup box then costs
    // about 9 microseconds a step instead of a fraction of one.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    // The broadphase's tree walks take their stacks at their first use, which may be a tap in
    // play: they get their first size now.
    for (btDbvt& tree : broadphase.m_sets) {
        tree.m_stkStack.reserve(btDbvt::DOUBLE_STACKSIZE);
    }
    broadphase.m_rayTestStacks[0].reserve(btDbvt::DOUBLE_STACKSIZE);
}

void PhysicsWorld::Impl::SyncAll() {
    for (Collider* collider : standalone) {
        SyncStandalone(*collider);
    }
    for (Rigidbody* rigidbody : bodies) {
        SyncBody(*rigidbody);
    }
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject& object, int part) {
    if (object.getUserIndex() == static_cast<int>(OwnerKind::Collider)) {
        return static_cast<Collider*>(object.getUserPointer());
    }
    const auto* rigidbody = static_cast<const Rigidbody*>(object.getUserPointer());
    const std::vector<Collider*>& parts = rigidbody->State()->parts;
    if (parts.empty()) {
        return nullptr;
    }
    return parts[part >= 0 && static_cast<std::size_t>(part) < parts.size() ? part : 0];
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

std::span<const FramePhase> PhysicsWorld::Phases() const {
    return kPhases;
}

void PhysicsWorld::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Physics) {
        Step(Time::DeltaTime());
    }
}

void PhysicsWorld::Step(float dt) {
    Impl& impl = *_impl;
    impl.KeepRoomForColliders();
    impl.SyncAll();
    impl.ConnectPendingJoints();
    int substeps = 0;
    if (dt > 0.0f && impl.HasDynamicBodies()) {
        impl.ApplyForces();
        substeps = impl.world.stepSimulation(dt, kMaxSubSteps, kFixedTimeStep);
    }
    if (substeps > 0) {
        impl.WriteBackDynamicPoses();
        // A force acts through the step that ran; until one runs it waits.
        for (Rigidbody* rigidbody : impl.bodies) {
            rigidbody->_pendingForce = glm::vec3(0.0f);
        }
    } else {
        // Nothing was integrated: contacts are still wanted for the triggers.
        impl.world.performDiscreteCollisionDetection();
    }
    impl.CollectTriggerOverlaps();
    impl.CollectEntered();
    impl.DeliverEntered();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(_impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _impl->world.setGravity(ToBullet(gravity));
    for (Rigidbody* rigidbody : _impl->bodies) {
        if (!rigidbody->UseGravity()) {
            rigidbody->State()->body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
    }
}

// Rays ------------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                bool hitTriggers) {
    const float length = std::min(maxDistance, kLongestRay);
    if (glm::length(ray.direction) < 1e-9f || !(length > 0.0f)) {
        return std::nullopt;
    }
    _impl->SyncAll();
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + glm::normalize(ray.direction) * length);
    ClosestHitWithPart callback(from, to);
    callback.m_collisionFilterGroup = kQueryGroup;
    callback.m_collisionFilterMask =
        hitTriggers ? CollisionGroup::kAll : CollisionGroup::kAll & ~CollisionGroup::kTrigger;
    _impl->world.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = Impl::ColliderOf(*callback.m_collisionObject, callback.part);
    if (!hit.collider) {
        return std::nullopt;
    }
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = ToGlm(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * length;
    return hit;
}

std::size_t PhysicsWorld::ColliderCount() const {
    std::size_t parts = 0;
    for (const Rigidbody* rigidbody : _impl->bodies) {
        parts += rigidbody->State()->parts.size();
    }
    return _impl->standalone.size() + parts;
}

std::size_t PhysicsWorld::OverlapCount() const {
    return _impl->overlaps.size();
}

BlockHeap::Counts PhysicsWorld::BulletBlocks() {
    return BulletMemory::Heap().Blocks();
}

// Component plumbing ----------------------------------------------------------------------------

void PhysicsWorld::NoteColliderMade(ShapeKind kind) {
    BlockPool::Reserve(sizeof(ColliderState), ++_impl->colliders);
    BulletMemory::ReserveForCollider(kind);
}

void PhysicsWorld::NoteColliderGone(ShapeKind kind) {
    --_impl->colliders;
    BulletMemory::UnreserveForCollider(kind);
}

// Before the step, as no pass walks these lists then (a trigger's handler may build colliders).
// A trigger meets a few others at most, and a step finds a few contacts of each pair: room for
// four pairs a collider holds them.
void PhysicsWorld::Impl::KeepRoomForColliders() {
    if (standalone.capacity() >= colliders) {
        return;
    }
    standalone.reserve(colliders);
    objectListRoom.Grow(world.getCollisionObjectArray(), static_cast<int>(colliders));
    for (auto* pairs : {&overlaps, &found}) {
        pairs->reserve(4 * colliders);
    }
    entered.reserve(colliders);
    receivers.reserve(colliders);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._state) {
        return;
    }
    collider._state = std::make_unique<ColliderState>();
    if (collider.IsTrigger()) {
        collider._state->switchedOn = ++_impl->switchOnCounter;
    }
    Rigidbody* body = collider.IsTrigger() ? nullptr : LiveBodyOf(collider);
    if (body) {
        body->State()->parts.push_back(&collider);
        _impl->Assemble(*body);
    } else {
        _impl->AddStandalone(collider);
    }
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider._state) {
        return;
    }
    if (collider._state->object) {
        _impl->RemoveStandalone(collider);
    } else if (Rigidbody* body = LiveBodyOf(collider)) {
        std::erase(body->State()->parts, &collider);
        _impl->Assemble(*body);
    }
    _impl->ForgetOverlaps(collider);
    collider._state.reset();
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    if (!collider._state) {
        return;
    }
    if (collider._state->object) {
        collider._state->syncedAt = 0;  // the next sync compares the shape and moves it
        _impl->SyncStandalone(collider);
    } else if (Rigidbody* body = LiveBodyOf(collider)) {
        _impl->Assemble(*body);
    }
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody._state) {
        return;
    }
    rigidbody._state = std::make_unique<BodyState>();
    BodyState& state = *rigidbody._state;
    // The object's standalone solid colliders become the body's shape.
    for (Collider* collider : rigidbody.Object().GetComponents<Collider>()) {
        if (collider->State() && collider->State()->object && !collider->IsTrigger()) {
            _impl->RemoveStandalone(*collider);
            state.parts.push_back(collider);
        }
    }
    state.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.Mass(), nullptr, state.compound.get());
    state.body = std::make_unique<btRigidBody>(info);
    state.body->setUserPointer(&rigidbody);
    state.body->setUserIndex(static_cast<int>(OwnerKind::Body));
    _impl->Assemble(rigidbody);
    _impl->bodies.push_back(&rigidbody);
    _impl->ConnectPendingJoints();
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    if (!rigidbody._state) {
        return;
    }
    BodyState& state = *rigidbody._state;
    // Constraints leave the world before the body they hold.
    for (CharacterJoint* joint : _impl->joints) {
        if (joint->_state && Impl::Uses(*joint->_state, state.body.get())) {
            _impl->Disconnect(*joint);
        }
    }
    _impl->world.removeRigidBody(state.body.get());
    std::erase(_impl->bodies, &rigidbody);
    const std::vector<Collider*> parts = std::move(state.parts);
    rigidbody._state.reset();
    for (Collider* part : parts) {
        _impl->AddStandalone(*part);
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& rigidbody) {
    if (rigidbody._state) {
        _impl->Assemble(rigidbody);
    }
}

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    if (std::find(_impl->joints.begin(), _impl->joints.end(), &joint) == _impl->joints.end()) {
        _impl->joints.push_back(&joint);
    }
    _impl->Connect(joint);
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    _impl->Disconnect(joint);
    std::erase(_impl->joints, &joint);
}

void PhysicsWorld::RebuildJoint(CharacterJoint& joint) {
    if (std::find(_impl->joints.begin(), _impl->joints.end(), &joint) == _impl->joints.end()) {
        return;
    }
    _impl->Disconnect(joint);
    _impl->Connect(joint);
}

}  // namespace Platform
