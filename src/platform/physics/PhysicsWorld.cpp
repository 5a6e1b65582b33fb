#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletState.h"
#include "platform/scene/BehaviourCalls.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

constexpr std::array<FramePhase, 1> kPhases{FramePhase::Physics};
// Rays asked for "without end" stop here: Bullet interpolates hit points along the segment in
// floats, so a longer segment would blur them.
constexpr float kLongestRay = 10000.0f;
// Bullet needs a non-zero limit span; this is below a tenth of a degree.
constexpr float kSmallestSpan = 1e-3f;
// Lets a ray see every object whatever the object's own mask.
constexpr int kQueryGroup = 1 << 4;

// A trigger pair, stored with the lower address first so that each pair has one form.
struct TriggerPair {
    Collider* first;
    Collider* second;
    friend bool operator==(const TriggerPair&, const TriggerPair&) = default;
};

bool PairLess(const TriggerPair& x, const TriggerPair& y) {
    const std::less<Collider*> less;
    if (x.first != y.first) {
        return less(x.first, y.first);
    }
    return less(x.second, y.second);
}

TriggerPair MakePair(Collider* a, Collider* b) {
    return std::less<Collider*>()(a, b) ? TriggerPair{a, b} : TriggerPair{b, a};
}

bool AreRelated(const SceneObject& a, const SceneObject& b) {
    return a.IsChildOf(b) || b.IsChildOf(a);
}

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

btTransform ObjectPose(const Transform& transform) {
    return btTransform(ToBullet(transform.Rotation()), ToBullet(transform.Position()));
}

std::size_t SceneIndex(const Scene& scene) {
    const auto scenes = Engine::Get().Scenes();
    const auto found = std::find_if(scenes.begin(), scenes.end(),
                                    [&scene](const auto& s) { return s.get() == &scene; });
    return static_cast<std::size_t>(found - scenes.begin());  // the persistent scene sorts last
}

std::size_t Depth(const SceneObject& object) {
    std::size_t depth = 0;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        ++depth;
    }
    return depth;
}

std::size_t ComponentIndex(const Collider& collider) {
    const auto components = collider.Object().Components();
    const auto own = std::find_if(components.begin(), components.end(),
                                  [&collider](const auto& c) { return c.get() == &collider; });
    return static_cast<std::size_t>(own - components.begin());
}

// Scene order: scenes in load order, then depth first in hierarchy order (an object before its
// children), then component order. Walks the two ancestries instead of building keys, so that
// sorting a step's reports allocates nothing.
bool SceneOrderLess(const Collider& x, const Collider& y) {
    const SceneObject* a = &x.Object();
    const SceneObject* b = &y.Object();
    if (a == b) {
        return ComponentIndex(x) < ComponentIndex(y);
    }
    if (&a->GetScene() != &b->GetScene()) {
        return SceneIndex(a->GetScene()) < SceneIndex(b->GetScene());
    }
    std::size_t depthA = Depth(*a);
    std::size_t depthB = Depth(*b);
    for (; depthA > depthB; --depthA) {
        a = a->Parent();
        if (a == b) {
            return false;  // y sits on an ancestor of x
        }
    }
    for (; depthB > depthA; --depthB) {
        b = b->Parent();
        if (b == a) {
            return true;  // x sits on an ancestor of y
        }
    }
    while (a->Parent() != b->Parent()) {
        a = a->Parent();
        b = b->Parent();
    }
    return a->SiblingIndex() < b->SiblingIndex();
}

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

}  // namespace

struct PhysicsWorld::Impl {
    struct Entry {
        Ref<Collider> volume;
        Ref<Collider> other;
        std::uint64_t switchedOn;
    };

    btDefaultCollisionConfiguration configuration;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Collider*> standing;  // colliders with their own collision object
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
    std::uint64_t switchOnCounter = 0;
    std::vector<TriggerPair> overlaps;  // sorted; as of the last step
    std::vector<TriggerPair> found;     // this step's, reused
    std::vector<Entry> entered;
    std::vector<Ref<Behaviour>> receivers;
    std::vector<std::pair<std::size_t, Rigidbody*>> writeBack;

    Impl() {
        // Only moved objects have their boxes refreshed (by the sync); sleeping statics are
        // skipped by Bullet's own pass.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // The default configuration sends sphere-box pairs through GJK+EPA (Bullet keeps its
        // analytic test behind a build switch): a detector sphere deep in a cup box then costs
        // about 9 microseconds a step instead of a fraction of one.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere);
    }

    // Colliders -------------------------------------------------------------------------------

    static Rigidbody* LiveBodyOf(const Collider& collider) {
        Rigidbody* body = collider.GetComponent<Rigidbody>();
        return body && body->State() ? body : nullptr;
    }

    void Stand(Collider& collider) {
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
        state.syncedAt = Transform::ChangeClock();
        if (collider.IsTrigger()) {
            object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            object.setActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(&object, CollisionGroup::kTrigger,
                                     CollisionGroup::kAll | kQueryGroup);
        } else {
            // Sleeping: Bullet refreshes no box for it; pairs with active objects still run.
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object.setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(
                &object, CollisionGroup::kStatic,
                CollisionGroup::kDynamic | CollisionGroup::kTrigger | kQueryGroup);
        }
        standing.push_back(&collider);
    }

    void Unstand(Collider& collider) {
        ColliderState& state = *collider.State();
        world.removeCollisionObject(state.object.get());
        state.object.reset();
        state.shape.reset();
        std::erase(standing, &collider);
    }

    void SyncStanding(Collider& collider) {
        ColliderState& state = *collider.State();
        if (!collider.GetTransform().ChangedSince(state.syncedAt)) {
            return;
        }
        state.syncedAt = Transform::ChangeClock();
        const WorldShape shape = collider.GetWorldShape();
        btCollisionObject& object = *state.object;
        if (!SameDimensions(shape, state.built)) {
            std::unique_ptr<btCollisionShape> old = std::move(state.shape);
            state.shape = MakeShape(shape);
            object.setCollisionShape(state.shape.get());
            state.built = shape;
            // The pair algorithms were made for the old shape.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                      &dispatcher);
        }
        object.setWorldTransform(btTransform(ToBullet(shape.rotation), ToBullet(shape.center)));
        world.updateSingleAabb(&object);
    }

    void ForgetOverlaps(const Collider& collider) {
        std::erase_if(overlaps, [&collider](const TriggerPair& pair) {
            return pair.first == &collider || pair.second == &collider;
        });
    }

    // Bodies ----------------------------------------------------------------------------------

    static int BodyGroup(const Rigidbody& body) {
        return body.IsKinematic() ? CollisionGroup::kKinematic : CollisionGroup::kDynamic;
    }

    static int BodyMask(const Rigidbody& body) {
        const int pairs = body.IsKinematic() ? CollisionGroup::kDynamic | CollisionGroup::kTrigger
                                             : CollisionGroup::kAll;
        return pairs | kQueryGroup;
    }

    // Out of the world, a fresh compound of the parts' shapes, mass properties, back in.
    void Assemble(Rigidbody& rigidbody) {
        BodyState& state = *rigidbody.State();
        btRigidBody& body = *state.body;
        if (body.isInWorld()) {
            world.removeRigidBody(&body);
        }
        const Transform& transform = rigidbody.GetTransform();
        const glm::vec3 scale = transform.LossyScale();
        // The old compound points at the parts' old shapes: both go only once the body holds
        // the new ones.
        auto compound =
            std::make_unique<btCompoundShape>(false, static_cast<int>(state.parts.size()));
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        for (Collider* part : state.parts) {
            const WorldShape shape = part->GetWorldShape();
            part->State()->built = shape;
            shapes.push_back(MakeShape(shape));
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
        body.setInterpolationWorldTransform(body.getWorldTransform());
        state.syncedAt = Transform::ChangeClock();
        world.addRigidBody(&body, BodyGroup(rigidbody), BodyMask(rigidbody));
        if (!rigidbody.UseGravity()) {
            body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
    }

    static void ApplyMassProperties(Rigidbody& rigidbody) {
        BodyState& state = *rigidbody.State();
        btRigidBody& body = *state.body;
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (rigidbody.IsKinematic()) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            state.compound->calculateLocalInertia(rigidbody.Mass(), inertia);
            body.setMassProps(rigidbody.Mass(), inertia);
            body.forceActivationState(ACTIVE_TAG);
        }
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
        // Drag d means v' = -d v; Bullet keeps (1 - damping)^t of the speed after t seconds.
        body.setDamping(1.0f - std::exp(-rigidbody.Drag()),
                        1.0f - std::exp(-rigidbody.AngularDrag()));
        body.setFlags(rigidbody.UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    }

    void SyncBody(Rigidbody& rigidbody) {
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
        if (!rigidbody.IsKinematic()) {
            // Moved in code: a teleport, not a motion.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
        }
        world.updateSingleAabb(&body);
    }

    static bool PartsResized(const BodyState& state) {
        return std::any_of(state.parts.begin(), state.parts.end(), [](const Collider* part) {
            return !SameDimensions(part->GetWorldShape(), part->State()->built);
        });
    }

    [[nodiscard]] bool HasDynamicBodies() const {
        return std::any_of(bodies.begin(), bodies.end(),
                           [](const Rigidbody* b) { return !b->IsKinematic(); });
    }

    void ApplyForces() {
        for (Rigidbody* rigidbody : bodies) {
            const glm::vec3& force = rigidbody->PendingForce();
            if (!rigidbody->IsKinematic() && force != glm::vec3(0.0f)) {
                rigidbody->State()->body->applyCentralForce(ToBullet(force));
                rigidbody->State()->body->activate(true);
            }
        }
    }

    // Parents before children: writing a parent's pose moves its children's world poses.
    void WriteBackDynamicPoses() {
        writeBack.clear();
        for (Rigidbody* rigidbody : bodies) {
            if (!rigidbody->IsKinematic() && rigidbody->State()->body->isActive()) {
                std::size_t depth = 0;
                for (const SceneObject* o = rigidbody->Object().Parent(); o; o = o->Parent()) {
                    ++depth;
                }
                writeBack.emplace_back(depth, rigidbody);
            }
        }
        std::stable_sort(writeBack.begin(), writeBack.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [depth, rigidbody] : writeBack) {
            const btTransform& pose = rigidbody->State()->body->getWorldTransform();
            Transform& transform = rigidbody->GetTransform();
            transform.SetPosition(ToGlm(pose.getOrigin()));
            transform.SetRotation(ToGlm(pose.getRotation()));
        }
        const std::uint64_t now = Transform::ChangeClock();
        for (const auto& [depth, rigidbody] : writeBack) {
            rigidbody->State()->syncedAt = now;
        }
    }

    // Joints ----------------------------------------------------------------------------------

    static bool Uses(const JointState& joint, const btRigidBody* body) {
        return &joint.constraint->getRigidBodyA() == body ||
               &joint.constraint->getRigidBodyB() == body;
    }

    void Disconnect(CharacterJoint& joint) {
        if (joint._state) {
            world.removeConstraint(joint._state->constraint.get());
            joint._state.reset();
        }
    }

    void ConnectPendingJoints() {
        for (CharacterJoint* joint : joints) {
            if (!joint->_state) {
                Connect(*joint);
            }
        }
    }

    void Connect(CharacterJoint& joint) {
        Rigidbody* own = joint.GetComponent<Rigidbody>();
        Rigidbody* connected = joint.ConnectedBody();
        if (!own || !own->State() || own == connected || (connected && !connected->State())) {
            return;
        }
        const CharacterJoint::Def& def = joint._def;
        btRigidBody& ownBody = *own->State()->body;
        const btTransform frameOwn = JointFrame(def, own->GetTransform().LossyScale());
        const btTransform frameWorld = ownBody.getWorldTransform() * frameOwn;
        btRigidBody& base =
            connected ? *connected->State()->body : btTypedConstraint::getFixedBody();
        btTransform frameBase = base.getWorldTransform().inverse() * frameWorld;
        const glm::vec3 baseScale =
            connected ? connected->GetTransform().LossyScale() : glm::vec3(1.0f);
        if (def.autoConfigureConnectedAnchor) {
            joint._def.connectedAnchor = SafeDivide(ToGlm(frameBase.getOrigin()), baseScale);
        } else {
            frameBase.setOrigin(ToBullet(def.connectedAnchor * baseScale));
        }
        // Bullet's twist span is symmetric: turn the own frame back by the middle of the
        // range, so that [low, high] about the axis maps to ±half the range. Turning about x
        // leaves the swing cone, measured on x, as it was.
        const float low = glm::radians(def.lowTwistLimit.limit);
        const float high = glm::radians(def.highTwistLimit.limit);
        const btTransform untwist(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), -(low + high) * 0.5f));
        auto constraint =
            std::make_unique<btConeTwistConstraint>(base, ownBody, frameBase, frameOwn * untwist);
        // Bullet's first swing span turns about the frame's z axis, the second about its y
        // axis (the swing axis).
        constraint->setLimit(Span(def.swing2Limit.limit), Span(def.swing1Limit.limit),
                             std::max((high - low) * 0.5f, kSmallestSpan));
        world.addConstraint(constraint.get(), true);
        joint._state = std::make_unique<JointState>();
        joint._state->constraint = std::move(constraint);
    }

    static float Span(float degrees) {
        return std::max(glm::radians(std::abs(degrees)), kSmallestSpan);
    }

    static glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
        auto divide = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
        return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
    }

    // The joint's frame in its body's space: x along the axis, y along the swing axis.
    static btTransform JointFrame(const CharacterJoint::Def& def, const glm::vec3& scale) {
        const glm::vec3 x =
            glm::length(def.axis) > 1e-6f ? glm::normalize(def.axis) : glm::vec3(1, 0, 0);
        glm::vec3 y = def.swingAxis - x * glm::dot(def.swingAxis, x);
        if (glm::length(y) < 1e-6f) {
            // A swing axis along the twist axis: any perpendicular will do.
            y = glm::cross(x, std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
        }
        y = glm::normalize(y);
        const glm::quat axes = glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
        return btTransform(ToBullet(axes), ToBullet(def.anchor * scale));
    }

    // Triggers --------------------------------------------------------------------------------

    static Collider* ColliderOf(const btCollisionObject& object, int part) {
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

    static bool IsTriggerObject(const btCollisionObject& object) {
        return object.getUserIndex() == static_cast<int>(OwnerKind::Collider) &&
               static_cast<const Collider*>(object.getUserPointer())->IsTrigger();
    }

    // Reads every trigger manifold, then clears it: a manifold keeps old points until they
    // are refreshed, so a separation would otherwise show only steps later.
    void CollectTriggerOverlaps() {
        found.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject& a = *manifold.getBody0();
            const btCollisionObject& b = *manifold.getBody1();
            if (!IsTriggerObject(a) && !IsTriggerObject(b)) {
                continue;
            }
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() > 0.0f) {
                    continue;
                }
                Collider* first = ColliderOf(a, point.m_index0);
                Collider* second = ColliderOf(b, point.m_index1);
                if (first && second && !AreRelated(first->Object(), second->Object())) {
                    found.push_back(MakePair(first, second));
                }
            }
            manifold.clearManifold();
        }
        std::sort(found.begin(), found.end(), PairLess);
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }

    void CollectEntered() {
        entered.clear();
        auto old = overlaps.begin();
        for (const TriggerPair& pair : found) {
            while (old != overlaps.end() && PairLess(*old, pair)) {
                ++old;
            }
            if (old == overlaps.end() || !(*old == pair)) {
                AddEntry(pair);
            }
        }
        overlaps.swap(found);
        std::sort(entered.begin(), entered.end(), [](const Entry& x, const Entry& y) {
            return x.switchedOn != y.switchedOn ? x.switchedOn < y.switchedOn
                                                : SceneOrderLess(*x.other.Get(), *y.other.Get());
        });
    }

    void AddEntry(const TriggerPair& pair) {
        Collider* volume = pair.first;
        Collider* other = pair.second;
        // Of two triggers, the later switched on is the volume that arrived.
        if (!volume->IsTrigger() ||
            (other->IsTrigger() && other->State()->switchedOn > volume->State()->switchedOn)) {
            std::swap(volume, other);
        }
        entered.push_back(Entry{volume, other, volume->State()->switchedOn});
    }

    void DeliverEntered() {
        for (const Entry& entry : entered) {
            Notify(entry.volume, entry.other);
            Notify(entry.other, entry.volume);
        }
    }

    static bool InWorld(const Ref<Collider>& collider) {
        return collider.Get() && collider.Get()->State();
    }

    // Skipped when a handler earlier in this step switched either side off.
    void Notify(const Ref<Collider>& receiver, const Ref<Collider>& other) {
        if (!InWorld(receiver) || !InWorld(other)) {
            return;
        }
        CallAwakeBehaviours(receiver.Get()->Object(), receivers, [&other](Behaviour& behaviour) {
            if (InWorld(other)) {
                behaviour.OnTriggerEnter(*other.Get());
            }
        });
    }

    void SyncAll() {
        for (Collider* collider : standing) {
            SyncStanding(*collider);
        }
        for (Rigidbody* rigidbody : bodies) {
            SyncBody(*rigidbody);
        }
    }
};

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
    return _impl->standing.size() + parts;
}

std::size_t PhysicsWorld::OverlapCount() const {
    return _impl->overlaps.size();
}

// Component plumbing ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._state) {
        return;
    }
    collider._state = std::make_unique<ColliderState>();
    if (collider.IsTrigger()) {
        collider._state->switchedOn = ++_impl->switchOnCounter;
    }
    Rigidbody* body = collider.IsTrigger() ? nullptr : Impl::LiveBodyOf(collider);
    if (body) {
        body->State()->parts.push_back(&collider);
        _impl->Assemble(*body);
    } else {
        _impl->Stand(collider);
    }
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider._state) {
        return;
    }
    if (collider._state->object) {
        _impl->Unstand(collider);
    } else if (Rigidbody* body = Impl::LiveBodyOf(collider)) {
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
        _impl->SyncStanding(collider);
    } else if (Rigidbody* body = Impl::LiveBodyOf(collider)) {
        _impl->Assemble(*body);
    }
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody._state) {
        return;
    }
    rigidbody._state = std::make_unique<BodyState>();
    BodyState& state = *rigidbody._state;
    // The object's standing solid colliders become the body's shape.
    for (Collider* collider : rigidbody.Object().GetComponents<Collider>()) {
        if (collider->State() && collider->State()->object && !collider->IsTrigger()) {
            _impl->Unstand(*collider);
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
        _impl->Stand(*part);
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
