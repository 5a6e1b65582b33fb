#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/BehaviourList.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scheduler.h"

namespace Platform {

/// The places in the frame where engine systems do their work, each the place of one system;
/// Engine::Step says when each runs and why.
enum class FramePhase : std::uint8_t {
    AudioClock,     ///< AudioSystem: voices without a device count the time that passed
    SceneLoading,   ///< SceneManager: scene loads and unloads spread over frames
    Input,          ///< InputSystem: the window's events
    CanvasLayout,   ///< UISystem: canvases fit the screen
    Pointer,        ///< TapRouter: presses and releases, the UI first, then the world
    Physics,        ///< PhysicsWorld: the step and its trigger-enter calls
    Animation,      ///< AnimatorSystem: animators step and fire their events
    Tweens,         ///< TweenSystem: tweens step and complete
    Navigation,     ///< NavigationSystem: obstacles carve, agents walk
    AudioListener,  ///< AudioSystem: the listener takes its place
    Render,         ///< RenderSystem: the frame is drawn
};
inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::Render) + 1;

/// A part of the engine that works once per frame in one or more phases. Systems are created on
/// first use through Engine::GetSystem<T>() and destroyed after every scene.
///
/// A phase belongs to one system, so the frame never depends on which system was fetched
/// first: creating a second system for a phase that has one is a programming error (the engine
/// aborts with the names of both).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// The phases to be called in, in any order.
    [[nodiscard]] virtual std::span<const FramePhase> Phases() const = 0;
    virtual void RunPhase(FramePhase phase) = 0;
};

/// The engine: scenes, the frame loop, lifecycle calls, destruction and the scheduler.
///
/// One engine exists at a time (the game's, or a test's); Current() reaches it. Creating an
/// engine resets the clock. Destroying it destroys every scene (OnDisable and OnDestroy run),
/// then every system.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine, or null (as it is on any thread but the one that made it).
    [[nodiscard]] static Engine* Current();
    /// The live engine; asserts when there is none.
    [[nodiscard]] static Engine& Get();

    /// Runs one frame of `dt` real seconds.
    void Step(float dt);

    // Scenes --------------------------------------------------------------------------------
    /// A new empty scene, added after the loaded ones. The first scene created becomes active.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    /// The scene new objects go to. An engine starts with one empty scene, "Untitled".
    [[nodiscard]] Scene& ActiveScene() const;
    void SetActiveScene(Scene& scene);
    /// The scene whose objects survive scene loads and unloads (DontDestroyOnLoad).
    [[nodiscard]] Scene& PersistentScene() const { return *_persistent; }
    /// Loaded scenes in load order (the persistent scene is not among them).
    [[nodiscard]] std::span<const std::unique_ptr<Scene>> Scenes() const { return _scenes; }
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    /// Destroys every object of `scene` now and removes it. If it was active, the first
    /// remaining scene becomes active (a new "Untitled" one if none is left).
    void UnloadScene(Scene& scene);
    /// Moves a root object (with its subtree) into the persistent scene.
    void DontDestroyOnLoad(SceneObject& root);

    /// A new active object: a root of the active scene, or a child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    // Destruction -----------------------------------------------------------------------------
    /// Destroys the object (and its subtree) at the end of the frame; until then it exists and
    /// counts. A second request is ignored.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Destroys now: OnDisable (if enabled), OnDestroy (if awake), routines and delayed calls
    /// dropped, then the object is freed.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    /// Destroys the object (and its subtree) over the frames that follow, for a tree too large
    /// to free in one frame. At the end of this frame it goes inactive (OnDisable runs) and
    /// leaves its scene: nothing updates, draws, taps or finds it any more, its delayed calls are
    /// cancelled, no pause reaches it, and it cannot be activated or moved. From the next frame
    /// on, each frame's end makes at most kRetireStepsPerFrame steps, a step being one
    /// behaviour's OnDestroy or one object freed: every OnDestroy of the tree runs, in hierarchy
    /// order, before any of its objects is freed, and children go before their parents. Unloading
    /// a scene or ending the engine finishes every such tree at once. Objects of the tree stay
    /// reachable through the references held to them until they are freed; a further Destroy of
    /// one is ignored.
    void DestroyOverFrames(SceneObject& object);
    static constexpr std::size_t kRetireStepsPerFrame = 512;
    /// Objects handed to DestroyOverFrames and not freed yet (diagnostics and tests).
    [[nodiscard]] std::size_t RetiringCount() const { return _retireFree.size(); }

    // Queries -------------------------------------------------------------------------------
    /// Every T (a component type or an interface) in every scene: loaded scenes in load order,
    /// then the persistent scene; each in Scene's order.
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachScene([&found, includeInactive](const Scene& s) {
            auto part = s.FindObjectsOfType<T>(includeInactive);
            found.insert(found.end(), part.begin(), part.end());
        });
        return found;
    }
    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        T* result = nullptr;
        ForEachScene([&result, includeInactive](const Scene& s) {
            if (!result) {
                result = s.FindObjectOfType<T>(includeInactive);
            }
        });
        return result;
    }

    // Systems -------------------------------------------------------------------------------
    /// The system of type T, created (default-constructed) and hooked into its phases on first use.
    template <typename T>
    T& GetSystem() {
        if (EngineSystem* existing = FindSystem(typeid(T))) {
            return static_cast<T&>(*existing);
        }
        return static_cast<T&>(AddSystem(typeid(T), std::make_unique<T>()));
    }
    /// The system of type T if it was created, else null.
    template <typename T>
    [[nodiscard]] T* FindSystem() const {
        return static_cast<T*>(FindSystem(typeid(T)));
    }
    /// The created systems that also implement the interface T (a floor below reaching work of
    /// the floors above without naming them), in the order they were created.
    template <typename T>
    [[nodiscard]] std::vector<T*> SystemsImplementing() const {
        std::vector<T*> found;
        for (const auto& entry : _systems) {
            if (T* system = dynamic_cast<T*>(entry.second.get())) {
                found.push_back(system);
            }
        }
        return found;
    }

    [[nodiscard]] Scheduler& GetScheduler() { return _scheduler; }

    /// Calls `call()` on behalf of `behaviour` (a lifecycle hook, a tap, a trigger, a delayed
    /// call), unless an earlier call on its behalf failed. An error thrown by `call` is logged
    /// once with the object's path, its type and `what`, and the behaviour is disabled for good
    /// (its routines and delayed calls end): one faulty piece must not end the player's game.
    template <typename Call>
    void RunGuarded(Behaviour& behaviour, const char* what, const Call& call) {
        if (behaviour._faulted) {
            return;
        }
        // Every hook of every frame comes through here, so liveness is not tracked with a Ref
        // (two atomic counts a call): behaviours destroyed inside a guarded call are noted, and
        // only an error asks whether this one was among those noted since its call began (an
        // earlier one may have left its address to a newer behaviour).
        const GuardedCall guarded(*this);
        try {
            call();
        } catch (...) {
            DisableFaulted(guarded.Destroyed(behaviour) ? Ref<Behaviour>() : Ref(behaviour), what,
                           std::current_exception());
        }
    }
    /// As RunGuarded, for an error already caught (a routine's, kept by its frame).
    void DisableFaulted(const Ref<Behaviour>& behaviour, const char* what,
                        const std::exception_ptr& error);

    /// While one lives, Awake/OnEnable of newly active behaviours wait, and run when the
    /// outermost batch ends, by execution order then in the order they arrived (hierarchy order
    /// for a loaded tree). Content loading wraps a build in one.
    class ActivationBatch {
    public:
        explicit ActivationBatch(Engine& engine);
        ~ActivationBatch();
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;

    private:
        Engine& _engine;
    };

    /// Runs the end-of-frame destruction now (also run at shutdown).
    void FlushDestroyed();

    /// Number of awake behaviours (diagnostics and tests).
    [[nodiscard]] std::size_t BehaviourCount() const { return _awake.Size(); }
    /// Number of behaviours that Update still visits: awake ones whose type has an Update, or
    /// that have not had their first Update yet (diagnostics and tests).
    [[nodiscard]] std::size_t UpdatingCount() const { return _updating.Size(); }

private:
    class GuardedCall {
    public:
        explicit GuardedCall(Engine& engine)
            : _engine(engine), _firstNoted(engine._diedInGuardedCalls.size()) {
            ++_engine._guardDepth;
        }
        ~GuardedCall() {
            if (--_engine._guardDepth == 0) {
                _engine._diedInGuardedCalls.clear();
            }
        }
        GuardedCall(const GuardedCall&) = delete;
        GuardedCall& operator=(const GuardedCall&) = delete;
        [[nodiscard]] bool Destroyed(const Behaviour& behaviour) const;

    private:
        Engine& _engine;
        std::size_t _firstNoted;
    };
    void NoteDestroyed(const Behaviour& behaviour);
    // A behaviour made (built into a tree) or gone: room for a Start and a routine of each
    // behaviour that exists is made at the end of the frame that made them, so a frame of play
    // grows no list.
    void NoteMade();
    void NoteGone();
    void KeepRoomForBehaviours();

    friend class SceneObject;
    friend class Behaviour;

    template <typename F>
    void ForEachScene(F&& visit) const {
        for (const auto& scene : _scenes) {
            visit(*scene);
        }
        visit(*_persistent);
    }

    EngineSystem* FindSystem(std::type_index type) const;
    EngineSystem& AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void RunPhase(FramePhase phase);
    void RunPendingStarts();
    void RunUpdates(BehaviourList& list, const char* name, void (Behaviour::*hook)(),
                    bool Behaviour::*hasHook);
    /// Calls one lifecycle hook; an error in it is logged once with the object's path and the
    /// behaviour is disabled for good.
    void RunHook(Behaviour& behaviour, const char* name, void (Behaviour::*hook)());
    // Application::PauseChanging: OnApplicationPause to every awake behaviour.
    void NotifyApplicationPause(bool paused);

    // Lifecycle plumbing used by SceneObject and Behaviour.
    void RequestAwake(Behaviour& behaviour);
    void FlushAwakeRequests();
    void AwakeAndEnable(Behaviour& behaviour);
    void CallOnEnable(Behaviour& behaviour);
    void CallOnDisable(Behaviour& behaviour);
    void Register(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    template <typename Call>
    void ForSubtreeBehaviours(SceneObject& root, bool includeInactive, bool awakeOnly,
                              const Call& call);
    void DisableSubtree(SceneObject& root);
    void DestroySubtreeBehaviours(SceneObject& root);
    void DestroyBehaviour(Behaviour& behaviour);
    void DestroyAllObjects(Scene& scene);
    void Retire(SceneObject& root);
    void QueueRetired(SceneObject& object);
    void StepRetiring(std::size_t steps);
    void FinishRetiring();
    // The object out of its parent's (or scene's) list, or out of the retired roots.
    std::unique_ptr<SceneObject> DetachForFree(SceneObject& object);

    Scheduler _scheduler;
    EventToken _pauseToken;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> _systems;
    std::array<EngineSystem*, kFramePhaseCount> _phaseSystems{};
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;

    BehaviourList _awake;
    // Subsets of _awake, in the same order: a behaviour leaves one when the default of its hook
    // runs, so that a frame visits only the behaviours that do something there.
    BehaviourList _updating;
    BehaviourList _lateUpdating;
    std::uint64_t _nextSequence = 1;

    std::vector<Ref<Behaviour>> _pendingAwake;
    std::deque<std::vector<Ref<Behaviour>>> _awakeBatches;  // deque: kept in place as it grows
    std::size_t _awakeDepth = 0;
    int _batchDepth = 0;
    std::vector<Ref<Behaviour>> _subtreeScratch;
    std::vector<Ref<Behaviour>> _pendingStarts;
    int _guardDepth = 0;
    std::vector<const Behaviour*> _diedInGuardedCalls;
    std::vector<Ref<Behaviour>> _startsBuffer;
    std::size_t _behavioursMade = 0;

    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<Ref<SceneObject>> _destroyObjectsBuffer;
    std::vector<Ref<Component>> _destroyComponentsBuffer;
    std::vector<Ref<SceneObject>> _retireRequests;
    std::vector<Ref<SceneObject>> _retireRequestsBuffer;
    // Trees handed to DestroyOverFrames, out of every scene; their behaviours in hierarchy
    // order (OnDestroy runs from the front) and their objects in hierarchy order (freed from the
    // back, so a child always before its parent).
    std::vector<std::unique_ptr<SceneObject>> _retiredRoots;
    std::vector<Ref<Behaviour>> _retireBehaviours;
    std::size_t _retireNextBehaviour = 0;
    std::vector<Ref<SceneObject>> _retireFree;
};

}  // namespace Platform
