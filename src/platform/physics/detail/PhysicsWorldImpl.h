#pragma once

// Private to src/platform/physics: the physics world's Bullet objects and bookkeeping, shared by
// the files that hold its parts: PhysicsWorld.cpp (the step, rays, components joining and
// leaving), StandaloneColliders.cpp, BodyAssembly.cpp, JointConstraints.cpp, TriggerEvents.cpp.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletMemory.h"
#include "platform/physics/detail/BulletState.h"

namespace Platform {

class Behaviour;

/// Lets a ray see every object whatever the object's own mask.
inline constexpr int kQueryGroup = 1 << 4;

// A trigger pair, stored with the lower address first so that each pair has one form.
struct TriggerPair {
    Collider* first;
    Collider* second;
    friend bool operator==(const TriggerPair&, const TriggerPair&) = default;
};

/// Pairs and contact manifolds the world has room for from its start. Bullet's arrays for them
/// double at each new high, which can come in play; the busiest shipped board peaks at 17.
inline constexpr int kPairsKept = 256;  // a power of two, as the pair cache's hashing needs

/// A pair cache with room for `pairs` (a power of two) before its first pair.
class PairCacheWithRoom final : public btHashedOverlappingPairCache {
public:
    explicit PairCacheWithRoom(int pairs);

private:
    KeptRoom _pairRoom;
    KeptRoom _hashRoom;
    KeptRoom _nextRoom;
};

/// A dispatcher with room for `manifolds` contact manifolds before its first.
class DispatcherWithRoom final : public btCollisionDispatcher {
public:
    DispatcherWithRoom(btCollisionConfiguration& configuration, int manifolds);

private:
    KeptRoom _manifoldRoom;
};

/// The Bullet shape of a world shape.
std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& shape);
/// Same kind and measures (the pose aside).
bool SameDimensions(const WorldShape& a, const WorldShape& b);

struct PhysicsWorld::Impl {
    struct Entry {
        Ref<Collider> volume;
        Ref<Collider> other;
        std::uint64_t switchedOn;
    };

    // First: Bullet's allocator is installed before the first Bullet object is made, and the
    // last world's blocks go back once its Bullet objects are gone.
    BulletMemory memory;
    btDefaultCollisionConfiguration configuration;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    DispatcherWithRoom dispatcher{configuration, kPairsKept};
    PairCacheWithRoom pairCache{kPairsKept};  // the broadphase's, outliving it
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    KeptRoom objectListRoom;            // the world's list of collision objects
    std::size_t colliders = 0;          // made and not yet destroyed
    std::vector<Collider*> standalone;  // colliders with their own collision object
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
    std::uint64_t switchOnCounter = 0;
    std::vector<TriggerPair> overlaps;  // sorted; as of the last step
    std::vector<TriggerPair> found;     // this step's, reused
    std::vector<Entry> entered;
    std::vector<Ref<Behaviour>> receivers;
    std::vector<std::pair<std::size_t, Rigidbody*>> writeBack;

    Impl();

    /// Brings every collision object and body to its object's current pose and shape.
    void SyncAll();
    /// Makes room in the lists below for every collider made to be in the world at once.
    void KeepRoomForColliders();
    /// The collider a Bullet object stands for: itself, or for a body the compound's `part`.
    static Collider* ColliderOf(const btCollisionObject& object, int part);

    // Standalone colliders (static or trigger, outside any body): StandaloneColliders.cpp ------
    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void SyncStandalone(Collider& collider);

    // Bodies: BodyAssembly.cpp -----------------------------------------------------------------
    /// Out of the world, a fresh compound of the parts' shapes, mass properties, back in.
    void Assemble(Rigidbody& rigidbody);
    void SyncBody(Rigidbody& rigidbody);
    [[nodiscard]] bool HasDynamicBodies() const;
    void ApplyForces();
    void WriteBackDynamicPoses();

    // Joints: JointConstraints.cpp -------------------------------------------------------------
    static bool Uses(const JointState& joint, const btRigidBody* body);
    void Connect(CharacterJoint& joint);
    void ConnectPendingJoints();
    void Disconnect(CharacterJoint& joint);

    // Trigger events: TriggerEvents.cpp --------------------------------------------------------
    void CollectTriggerOverlaps();
    void CollectEntered();
    void AddEntry(const TriggerPair& pair);
    void DeliverEntered();
    void Notify(const Ref<Collider>& receiver, const Ref<Collider>& other);
    void ForgetOverlaps(const Collider& collider);
};

}  // namespace Platform
