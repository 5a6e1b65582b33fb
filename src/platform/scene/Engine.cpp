#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/TypeName.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

Engine* g_current = nullptr;
// Content read on a loader thread makes and drops behaviours (the templates' own components) that
// are never the engine's: only the thread that made the engine sees it, so they leave its lists,
// counts and routines alone.
thread_local bool t_engineThread = false;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

Engine::Engine() {
    if (g_current) {
        std::fprintf(stderr, "Platform::Engine: only one engine may exist at a time\n");
        std::abort();
    }
    g_current = this;
    t_engineThread = true;
    Time::Reset();
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    CreateScene("Untitled");
    _pauseToken = Application::PauseChanging().Subscribe(this, &Engine::NotifyApplicationPause);
}

Engine::~Engine() {
    FinishRetiring();
    // Scenes before systems: components leave their systems as they are destroyed.
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
        DestroyAllObjects(**it);
    }
    DestroyAllObjects(*_persistent);
    FinishRetiring();
    _scenes.clear();
    _persistent.reset();
    _active = nullptr;
    _phaseSystems.fill(nullptr);
    while (!_systems.empty()) {
        _systems.pop_back();
    }
    Application::PauseChanging().Unsubscribe(_pauseToken);
    g_current = nullptr;
    t_engineThread = false;
}

Engine* Engine::Current() {
    return t_engineThread ? g_current : nullptr;
}

Engine& Engine::Get() {
    assert(Current() &&
           "no Platform::Engine on this thread: create one before using scenes or "
           "behaviours, and use them on the thread that made it");
    return *g_current;
}

// The frame. Every phase is one line here and nowhere else decides the order.
void Engine::Step(float dt) {
    // The clock first: everything in this frame reads the same time.
    Time::Advance(dt);
    // Before anything of this frame can start a sound, so that only older ones count the time.
    RunPhase(FramePhase::AudioClock);
    // Scenes are built before input, so their behaviours see this frame's input and Start now.
    RunPhase(FramePhase::SceneLoading);
    // The window's events, read before any behaviour runs, count in this frame.
    RunPhase(FramePhase::Input);
    // Canvases fit a resized screen before the pointer looks for what it hits.
    RunPhase(FramePhase::CanvasLayout);
    // The UI takes the pointer first; a press it does not take taps the nearest world collider.
    RunPhase(FramePhase::Pointer);
    // Behaviours enabled since the last frame start before their first Update.
    RunPendingStarts();
    // The physics step sees colliders placed by last frame; trigger-enter calls follow the step.
    RunPhase(FramePhase::Physics);
    // Game logic, by execution order, sees this frame's input, taps and contacts.
    RunUpdates(_updating, "Update", &Behaviour::Update, &Behaviour::_updates);
    // Delayed calls and routines see what Update left.
    _scheduler.Run();
    // Animators after game logic, so a trigger set this frame plays now; before tweens, so a
    // tween that an animation event starts takes its first step now too.
    RunPhase(FramePhase::Animation);
    // Tweens after game logic, so a tween started this frame takes its first step now.
    RunPhase(FramePhase::Tweens);
    // Agents move after tweens so a path asked for in Update is walked in the same frame.
    RunPhase(FramePhase::Navigation);
    // Followers (cameras) see where everything ended this frame.
    RunUpdates(_lateUpdating, "LateUpdate", &Behaviour::LateUpdate, &Behaviour::_lateUpdates);
    // After LateUpdate, where cameras (and so listeners) settle.
    RunPhase(FramePhase::AudioListener);
    // Draw the frame as logic left it, destroyed-this-frame objects included.
    RunPhase(FramePhase::Render);
    // Last, because anything earlier in the frame may still refer to a destroyed object. The
    // trees retired at an earlier frame's end go on first, so this frame's are left whole.
    StepRetiring(kRetireStepsPerFrame);
    FlushDestroyed();
    // Outside every pass over the lists it grows: room for what this frame built to start and
    // run routines in the frames after without allocating.
    KeepRoomForBehaviours();
}

// Scenes ------------------------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    if (!_active) {
        _active = _scenes.back().get();
    }
    return *_scenes.back();
}

Scene& Engine::ActiveScene() const {
    assert(_active && "the engine has no active scene");
    return *_active;
}

void Engine::SetActiveScene(Scene& scene) {
    _active = &scene;
}

Scene* Engine::FindScene(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

void Engine::UnloadScene(Scene& scene) {
    assert(&scene != _persistent.get() && "the persistent scene cannot be unloaded");
    // Retired objects still name their scene.
    FinishRetiring();
    DestroyAllObjects(scene);
    const auto it = std::find_if(_scenes.begin(), _scenes.end(),
                                 [&scene](const auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) {
        return;
    }
    const bool wasActive = _active == &scene;
    std::unique_ptr<Scene> removed = std::move(*it);
    _scenes.erase(it);
    if (wasActive) {
        _active = nullptr;
        if (_scenes.empty()) {
            CreateScene("Untitled");
        } else {
            _active = _scenes.front().get();
        }
    }
}

void Engine::DestroyAllObjects(Scene& scene) {
    while (!scene.Roots().empty()) {
        DestroyImmediate(*scene.Roots().back());
    }
}

void Engine::DontDestroyOnLoad(SceneObject& root) {
    assert(!root.Parent() && "DontDestroyOnLoad takes root objects only");
    if (&root.GetScene() == _persistent.get()) {
        return;
    }
    std::unique_ptr<SceneObject> moved = root.DetachFromParent();
    moved->AssignScene(*_persistent);
    _persistent->_roots.push_back(std::move(moved));
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    return parent ? parent->CreateChild(std::move(name))
                  : ActiveScene().CreateObject(std::move(name));
}

// Destruction ---------------------------------------------------------------------------------

void Engine::Destroy(SceneObject& object) {
    if (object._destroyPending) {
        return;
    }
    object._destroyPending = true;
    _destroyObjects.emplace_back(object);
}

void Engine::Destroy(Component& component) {
    _destroyComponents.emplace_back(component);
}

void Engine::DestroyImmediate(SceneObject& object) {
    Ref<SceneObject> alive(object);
    if (object.ActiveInHierarchy()) {
        DisableSubtree(object);
    }
    if (!alive) {
        return;  // a handler destroyed it already
    }
    DestroySubtreeBehaviours(object);
    if (!alive) {
        return;
    }
    std::unique_ptr<SceneObject> owned = DetachForFree(object);
    owned.reset();
}

std::unique_ptr<SceneObject> Engine::DetachForFree(SceneObject& object) {
    if (!object._parent) {
        const auto it = std::find_if(_retiredRoots.begin(), _retiredRoots.end(),
                                     [&object](const auto& root) { return root.get() == &object; });
        if (it != _retiredRoots.end()) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            _retiredRoots.erase(it);
            return owned;
        }
    }
    return object.DetachFromParent();
}

void Engine::DestroyOverFrames(SceneObject& object) {
    if (object._destroyPending) {
        return;
    }
    object._destroyPending = true;
    _retireRequests.emplace_back(object);
}

void Engine::Retire(SceneObject& root) {
    const Ref<SceneObject> alive(root);
    root.SetActive(false);
    if (!alive) {
        return;  // an OnDisable destroyed it
    }
    _retiredRoots.push_back(DetachForFree(root));
    root._parent = nullptr;
    QueueRetired(root);
}

void Engine::QueueRetired(SceneObject& object) {
    object._destroyPending = true;
    object._retired = true;
    _retireFree.emplace_back(object);
    for (const auto& component : object._components) {
        if (auto* behaviour = component->AsBehaviour()) {
            // Delayed calls outlive a deactivation; nothing may call into the tree once it left.
            _scheduler.Forget(*behaviour);
            _retireBehaviours.emplace_back(*behaviour);
        }
    }
    for (const auto& child : object._children) {
        QueueRetired(*child);
    }
}

void Engine::StepRetiring(std::size_t steps) {
    for (; steps > 0 && _retireNextBehaviour < _retireBehaviours.size(); --steps) {
        const Ref<Behaviour> target = _retireBehaviours[_retireNextBehaviour++];
        if (Behaviour* behaviour = target.Get()) {
            DestroyBehaviour(*behaviour);
        }
    }
    if (_retireNextBehaviour < _retireBehaviours.size()) {
        return;
    }
    _retireBehaviours.clear();
    _retireNextBehaviour = 0;
    for (; steps > 0 && !_retireFree.empty(); --steps) {
        const Ref<SceneObject> target = _retireFree.back();
        _retireFree.pop_back();
        if (SceneObject* object = target.Get()) {
            DestroyImmediate(*object);
        }
    }
}

void Engine::FinishRetiring() {
    // An OnDestroy may hand more to any kind of destruction: go on until nothing is left.
    FlushDestroyed();
    while (!_retireFree.empty() || !_retireBehaviours.empty()) {
        StepRetiring(_retireFree.size() + _retireBehaviours.size());
        FlushDestroyed();
    }
}

void Engine::DestroyImmediate(Component& component) {
    Ref<Component> alive(component);
    if (auto* behaviour = component.AsBehaviour()) {
        CallOnDisable(*behaviour);
        if (!alive) {
            return;
        }
        DestroyBehaviour(*behaviour);
        if (!alive) {
            return;
        }
    }
    auto& components = component.Object()._components;
    const auto it = std::find_if(components.begin(), components.end(),
                                 [&component](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        components.erase(it);
    }
}

void Engine::FlushDestroyed() {
    // A destroyed object's OnDestroy may request more destruction: go on until nothing is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty() || !_retireRequests.empty()) {
        _destroyComponentsBuffer.swap(_destroyComponents);
        for (const Ref<Component>& ref : _destroyComponentsBuffer) {
            if (Component* component = ref.Get()) {
                DestroyImmediate(*component);
            }
        }
        _destroyComponentsBuffer.clear();
        _destroyObjectsBuffer.swap(_destroyObjects);
        for (const Ref<SceneObject>& ref : _destroyObjectsBuffer) {
            if (SceneObject* object = ref.Get()) {
                DestroyImmediate(*object);
            }
        }
        _destroyObjectsBuffer.clear();
        _retireRequestsBuffer.swap(_retireRequests);
        for (const Ref<SceneObject>& ref : _retireRequestsBuffer) {
            if (SceneObject* object = ref.Get()) {
                Retire(*object);
            }
        }
        _retireRequestsBuffer.clear();
    }
}

template <typename Call>
void Engine::ForSubtreeBehaviours(SceneObject& root, bool includeInactive, bool awakeOnly,
                                  const Call& call) {
    // All are taken before the first call, into scratch space kept between calls; a call made
    // from inside one (an OnDisable that deactivates more) appends behind this range and cuts
    // only its own off.
    const std::size_t first = _subtreeScratch.size();
    root.Visit(includeInactive, [this, awakeOnly](const SceneObject& o) {
        for (const auto& component : o._components) {
            if (auto* behaviour = component->AsBehaviour();
                behaviour && (behaviour->_awake || !awakeOnly)) {
                _subtreeScratch.emplace_back(*behaviour);
            }
        }
    });
    const std::size_t end = _subtreeScratch.size();
    for (std::size_t i = first; i < end; ++i) {
        const Ref<Behaviour> target = _subtreeScratch[i];  // a copy: the scratch may grow
        if (Behaviour* behaviour = target.Get()) {
            call(*behaviour);
        }
    }
    _subtreeScratch.erase(_subtreeScratch.begin() + static_cast<std::ptrdiff_t>(first),
                          _subtreeScratch.end());
}

void Engine::DisableSubtree(SceneObject& root) {
    ForSubtreeBehaviours(root, false, true, [this](Behaviour& behaviour) {
        _scheduler.StopAll(behaviour);
        CallOnDisable(behaviour);
    });
}

void Engine::DestroySubtreeBehaviours(SceneObject& root) {
    ForSubtreeBehaviours(root, true, false,
                         [this](Behaviour& behaviour) { DestroyBehaviour(behaviour); });
}

void Engine::DestroyBehaviour(Behaviour& behaviour) {
    _scheduler.Forget(behaviour);
    if (behaviour._awake && !behaviour._destroyed) {
        behaviour._destroyed = true;
        RunHook(behaviour, "OnDestroy", &Behaviour::OnDestroy);
    }
}

// Lifecycle -------------------------------------------------------------------------------------

Engine::ActivationBatch::ActivationBatch(Engine& engine) : _engine(engine) {
    ++_engine._batchDepth;
}

Engine::ActivationBatch::~ActivationBatch() {
    if (--_engine._batchDepth == 0) {
        _engine.FlushAwakeRequests();
    }
}

void Engine::RequestAwake(Behaviour& behaviour) {
    _pendingAwake.emplace_back(behaviour);
    if (_batchDepth == 0) {
        FlushAwakeRequests();
    }
}

void Engine::FlushAwakeRequests() {
    // One kept batch per depth: an Awake that instantiates more runs that batch to its end at
    // once, from inside this one.
    if (_awakeBatches.size() == _awakeDepth) {
        _awakeBatches.emplace_back();
    }
    std::vector<Ref<Behaviour>>& batch = _awakeBatches[_awakeDepth];
    ++_awakeDepth;
    while (!_pendingAwake.empty()) {
        batch.swap(_pendingAwake);
        const auto earlier = [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            const Behaviour* x = a.Get();
            const Behaviour* y = b.Get();
            return x && y && x->ExecutionOrder() < y->ExecutionOrder();
        };
        // stable_sort takes a buffer from the heap, which a batch in one order does not need.
        if (!std::is_sorted(batch.begin(), batch.end(), earlier)) {
            std::stable_sort(batch.begin(), batch.end(), earlier);
        }
        for (const Ref<Behaviour>& ref : batch) {
            if (Behaviour* behaviour = ref.Get()) {
                AwakeAndEnable(*behaviour);
            }
        }
        batch.clear();
    }
    --_awakeDepth;
}

void Engine::AwakeAndEnable(Behaviour& behaviour) {
    if (behaviour._destroyed || !behaviour.Object().ActiveInHierarchy()) {
        return;
    }
    Ref<Behaviour> alive(behaviour);
    if (!behaviour._awake) {
        behaviour._awake = true;
        Register(behaviour);
        RunHook(behaviour, "Awake", &Behaviour::Awake);
        if (!alive) {
            return;
        }
    }
    if (behaviour._enabled && behaviour.Object().ActiveInHierarchy()) {
        CallOnEnable(behaviour);
    }
}

void Engine::CallOnEnable(Behaviour& behaviour) {
    if (behaviour._onEnableCalled) {
        return;
    }
    behaviour._onEnableCalled = true;
    if (!behaviour._started && !behaviour._startQueued) {
        behaviour._startQueued = true;
        _pendingStarts.emplace_back(behaviour);
    }
    RunHook(behaviour, "OnEnable", &Behaviour::OnEnable);
}

void Engine::CallOnDisable(Behaviour& behaviour) {
    if (!behaviour._onEnableCalled) {
        return;
    }
    behaviour._onEnableCalled = false;
    RunHook(behaviour, "OnDisable", &Behaviour::OnDisable);
}

void Engine::RunPendingStarts() {
    _startsBuffer.swap(_pendingStarts);
    for (const Ref<Behaviour>& ref : _startsBuffer) {
        Behaviour* behaviour = ref.Get();
        if (!behaviour) {
            continue;
        }
        behaviour->_startQueued = false;
        if (!behaviour->_started && behaviour->_onEnableCalled && behaviour->IsActiveAndEnabled()) {
            behaviour->_started = true;
            RunHook(*behaviour, "Start", &Behaviour::Start);
        }
    }
    _startsBuffer.clear();
}

void Engine::RunHook(Behaviour& behaviour, const char* name, void (Behaviour::*hook)()) {
    // No error may climb into the destructor of an activation batch, where it could only abort.
    RunGuarded(behaviour, name, [&behaviour, hook] { (behaviour.*hook)(); });
}

void Engine::DisableFaulted(const Ref<Behaviour>& ref, const char* what,
                            const std::exception_ptr& error) {
    Behaviour* behaviour = ref.Get();
    if (!behaviour) {
        Log::Error(std::string("a behaviour destroyed in its ") + what +
                   " failed: " + Describe(error));
        return;
    }
    behaviour->_faulted = true;
    behaviour->_enabled = false;
    _scheduler.StopAll(*behaviour);
    Log::Error(behaviour->Object().Path() + ": " + TypeNameOf(typeid(*behaviour)) + "." + what +
               " failed: " + Describe(error) + "; the behaviour is disabled");
}

void Engine::Register(Behaviour& behaviour) {
    behaviour._order = behaviour.ExecutionOrder();
    behaviour._sequence = _nextSequence++;
    behaviour._registered = true;
    // A type's table of named methods is made on its first use: at the first wake of the type,
    // not at its first Invoke in a frame of play.
    (void)behaviour.Invokables();
    _awake.Add(behaviour);
    _updating.Add(behaviour);
    _lateUpdating.Add(behaviour);
}

void Engine::NoteMade() {
    ++_behavioursMade;
}

void Engine::KeepRoomForBehaviours() {
    if (_pendingStarts.capacity() < _behavioursMade) {
        _pendingStarts.reserve(_behavioursMade);
        _startsBuffer.reserve(_behavioursMade);
    }
    _scheduler.Reserve(_behavioursMade);
}

void Engine::NoteGone() {
    --_behavioursMade;
}

void Engine::NoteDestroyed(const Behaviour& behaviour) {
    if (_guardDepth > 0) {
        _diedInGuardedCalls.push_back(&behaviour);
    }
}

bool Engine::GuardedCall::Destroyed(const Behaviour& behaviour) const {
    const auto& noted = _engine._diedInGuardedCalls;
    const auto from = noted.begin() + static_cast<std::ptrdiff_t>(_firstNoted);
    return std::find(from, noted.end(), &behaviour) != noted.end();
}

void Engine::Unregister(Behaviour& behaviour) {
    behaviour._registered = false;
    _awake.Remove(behaviour);
    _updating.Remove(behaviour);
    _lateUpdating.Remove(behaviour);
}

void Engine::RunUpdates(BehaviourList& list, const char* name, void (Behaviour::*hook)(),
                        bool Behaviour::*hasHook) {
    list.Pass(
        [&](Behaviour& behaviour) {
            if (behaviour._started && behaviour._onEnableCalled && behaviour.IsActiveAndEnabled()) {
                RunHook(behaviour, name, hook);
            }
        },
        [hasHook](const Behaviour& behaviour) { return behaviour.*hasHook; });
}

void Engine::NotifyApplicationPause(bool paused) {
    std::vector<Ref<Behaviour>> awake;
    awake.reserve(BehaviourCount());
    _awake.ForEach([&awake](Behaviour& b) { awake.emplace_back(b); });
    for (const Ref<Behaviour>& ref : awake) {
        // A retired tree is still awake until its OnDestroy, but out of the game.
        if (Behaviour* b = ref.Get(); b && !b->Object().IsRetired()) {
            b->OnApplicationPause(paused);
        }
    }
}

// Systems -------------------------------------------------------------------------------------

EngineSystem* Engine::FindSystem(std::type_index type) const {
    for (const auto& [key, system] : _systems) {
        if (key == type) {
            return system.get();
        }
    }
    return nullptr;
}

EngineSystem& Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem& added = *system;
    for (FramePhase phase : added.Phases()) {
        EngineSystem*& owner = _phaseSystems[static_cast<std::size_t>(phase)];
        if (owner) {
            std::fprintf(stderr,
                         "Platform::Engine: %s claims frame phase %d of %s; give it a phase of "
                         "its own in FramePhase and Engine::Step\n",
                         type.name(), static_cast<int>(phase), typeid(*owner).name());
            std::abort();
        }
        owner = &added;
    }
    _systems.emplace_back(type, std::move(system));
    return added;
}

void Engine::RunPhase(FramePhase phase) {
    if (EngineSystem* system = _phaseSystems[static_cast<std::size_t>(phase)]) {
        system->RunPhase(phase);
    }
}

}  // namespace Platform
