// The physics world's trigger events: the overlaps a step finds, which of them are new, and the
// OnTriggerEnter calls for those, in the documented order.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/BehaviourCalls.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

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

bool IsTriggerObject(const btCollisionObject& object) {
    return object.getUserIndex() == static_cast<int>(OwnerKind::Collider) &&
           static_cast<const Collider*>(object.getUserPointer())->IsTrigger();
}

bool InWorld(const Ref<Collider>& collider) {
    return collider.Get() && collider.Get()->State();
}

}  // namespace

// Reads every trigger manifold, then clears it: a manifold keeps old points until they
// are refreshed, so a separation would otherwise show only steps later.
void PhysicsWorld::Impl::CollectTriggerOverlaps() {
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

void PhysicsWorld::Impl::CollectEntered() {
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

void PhysicsWorld::Impl::AddEntry(const TriggerPair& pair) {
    Collider* volume = pair.first;
    Collider* other = pair.second;
    // Of two triggers, the later switched on is the volume that arrived.
    if (!volume->IsTrigger() ||
        (other->IsTrigger() && other->State()->switchedOn > volume->State()->switchedOn)) {
        std::swap(volume, other);
    }
    entered.push_back(Entry{volume, other, volume->State()->switchedOn});
}

void PhysicsWorld::Impl::DeliverEntered() {
    for (const Entry& entry : entered) {
        Notify(entry.volume, entry.other);
        Notify(entry.other, entry.volume);
    }
}

// Skipped when a handler earlier in this step switched either side off.
void PhysicsWorld::Impl::Notify(const Ref<Collider>& receiver, const Ref<Collider>& other) {
    if (!InWorld(receiver) || !InWorld(other)) {
        return;
    }
    CallAwakeBehaviours(receiver.Get()->Object(), receivers, "OnTriggerEnter",
                        [&other](Behaviour& behaviour) {
                            if (InWorld(other)) {
                                behaviour.OnTriggerEnter(*other.Get());
                            }
                        });
}

void PhysicsWorld::Impl::ForgetOverlaps(const Collider& collider) {
    std::erase_if(overlaps, [&collider](const TriggerPair& pair) {
        return pair.first == &collider || pair.second == &collider;
    });
}

}  // namespace Platform
