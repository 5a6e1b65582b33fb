#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/InvokeTable.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scheduler.h"

namespace Platform {

class Collider;

/// A component with an enabled flag and the engine's lifecycle hooks.
///
/// Order of calls (see Engine::Step for the frame):
/// - Awake once, when the object is first active in the hierarchy (at scene load, at
///   instantiation, at AddComponent on an active object, or at its first activation), followed
///   directly by OnEnable if the behaviour is enabled. The behaviours of one load, instantiation
///   or activation take their turn by ExecutionOrder() (lower first), then in hierarchy order.
/// - Start once, before the first Update, at the start of the next frame, while enabled.
/// - Update / LateUpdate every frame while active and enabled, by ExecutionOrder().
/// - OnDisable when disabled, deactivated or destroyed after OnEnable; deactivating the object
///   also stops the behaviour's routines.
/// - OnDestroy once, when an awoken behaviour is destroyed.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    [[nodiscard]] Behaviour* AsBehaviour() final { return this; }
    [[nodiscard]] bool Enabled() const { return _enabled; }
    /// Turning a behaviour off calls OnDisable (when it was on and awake); on again, OnEnable.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    /// Lower runs earlier in Awake/OnEnable of one batch, in Update and in LateUpdate. Default 0.
    [[nodiscard]] virtual int ExecutionOrder() const { return 0; }

    // Lifecycle hooks; all empty by default.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults of Update and LateUpdate tell the engine that the type has none, and the
    // engine calls them no more (an override never calls them).
    virtual void Update() { _updates = false; }
    virtual void LateUpdate() { _lateUpdates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Another collider began to overlap a trigger volume on this object (or this object's
    /// trigger began to overlap it). Called after the physics step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// The player tapped this object's collider: the nearest one under a press no UI took.
    virtual void OnTap() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Designer tooling: run by the content tool after loading, never in the game.
    virtual void OnValidate() {}
    /// Throws, naming this behaviour and the field, when a reference that it needs to run is
    /// unset. The content tool calls it on every object of each scene in the build list, built
    /// whole with its prefab instances' overrides (a prefab file alone may leave references to
    /// its scene unset), so that content that passes the check starts; a behaviour calls it
    /// itself where it first needs the references.
    virtual void RequireSetUp() const {}

    /// Starts a timed routine owned by this behaviour; it runs at once up to its first wait.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    /// The methods callable by name with Invoke; a type lists its own (see InvokeTable).
    [[nodiscard]] virtual const InvokeTable& Invokables() const;
    /// Calls the named method after `delay` scaled seconds. An unknown name throws
    /// std::invalid_argument naming the type and the method.
    void Invoke(std::string_view method, float delay);
    /// As Invoke, then again every `repeatRate` seconds.
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(std::string_view method) const;

    [[nodiscard]] bool IsAwake() const { return _awake; }
    [[nodiscard]] bool IsStarted() const { return _started; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class BehaviourList;

    const InvokeTable::Entry& FindInvokable(std::string_view method) const;

    bool _counted = false;  // in the engine's count of behaviours made
    bool _enabled = true;
    bool _awake = false;
    bool _onEnableCalled = false;  // between OnEnable and OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _registered = false;  // in the engine's update list
    bool _destroyed = false;   // OnDestroy ran
    bool _faulted = false;     // a hook threw: no more hooks run
    bool _updates = true;      // until the default Update runs
    bool _lateUpdates = true;  // until the default LateUpdate runs
    int _order = 0;            // ExecutionOrder() cached at Awake
    std::uint64_t _sequence = 0;
};

}  // namespace Platform
