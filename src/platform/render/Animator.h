#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Ref.h"
#include "platform/render/AnimationClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"

namespace Platform {

/// What a receiver gets when a playing clip reaches one of its events.
struct AnimationEvent {
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
    /// The firing clip, and its blend weight (0..1) at that moment: during a cross-fade both
    /// clips fire their events, each with its own weight.
    std::string clipName;
    float weight = 1.0f;
};

/// Implemented by behaviours that want the animation events of the animator on their object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

struct AnimatorState {
    std::string name{};
    AnimationClip clip{};
    float speed = 1.0f;
};

/// Firing `trigger` while in state `from` (empty: any state) cross-fades to state `to` over
/// `duration` seconds (0: at once). A transition to the current state restarts it.
struct AnimatorTransition {
    std::string trigger{};
    std::string to{};
    float duration = 0.1f;
    std::string from{};
};

/// The controllers content picks from (by these names).
/// - None: no states (a controller made in code).
/// - Box: Idle; "Moving" (any state) to Moving, a bob; "Stop" (from Moving) to Stopped, a
///   settle; "Pack" (any state) to Packed, the child "Lid" closes.
/// - Character: Idle; "Walk" / "Run" cross-fade (0.2 s) to Walk / Run, loops with "OnFootstep"
///   events at each step; "Stop" back to Idle; "Land" to Land, an "OnLand" event at its start
///   and a settle.
enum class AnimatorPreset : std::uint8_t { None, Box, Character };

/// The states of an animator and the triggers between them. The first state is the entry
/// state unless `entryState` names another.
struct AnimatorController {
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};
    std::string entryState{};
    /// The preset it was made from (None for one made in code).
    AnimatorPreset preset = AnimatorPreset::None;

    [[nodiscard]] static AnimatorController Preset(AnimatorPreset preset);
};

/// Plays an animator controller on its object and the objects below it.
///
/// Triggers are named: SetTrigger marks one; the next animation step takes the first
/// transition it allows from the current state and consumes it (a trigger no transition allows
/// yet stays set, as the box's "Stop" waits for its state). A name no transition uses is logged
/// and ignored. Clips move their objects by offsets from the pose they had when the animator
/// woke (or got its controller), blended by weight during cross-fades. Events go to every
/// enabled IAnimationEventReceiver on the animator's object after the step's pose is applied.
/// Steps run in the Animation phase on scaled time, while the animator is enabled and active.
class Animator : public Behaviour {
public:
    Animator() = default;
    explicit Animator(AnimatorController controller) : _controller(std::move(controller)) {}

    [[nodiscard]] const AnimatorController& Controller() const { return _controller; }
    /// Replaces the controller: the animated objects go back to their rest pose, set triggers
    /// are dropped, and the entry state starts (at Awake, when the animator is not awake yet;
    /// the objects the tracks name are found then).
    void SetController(AnimatorController controller);
    /// The preset the controller came from; setting one installs it (SetController).
    [[nodiscard]] AnimatorPreset Preset() const { return _controller.preset; }
    void SetPreset(AnimatorPreset preset) { SetController(AnimatorController::Preset(preset)); }

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    [[nodiscard]] bool IsTriggerSet(std::string_view trigger) const;
    /// Jumps to `state` at once; false (logged) when there is no such state.
    bool Play(std::string_view state);

    /// The state being entered or played; empty with no states.
    [[nodiscard]] std::string_view CurrentStateName() const;
    [[nodiscard]] bool IsInTransition() const;
    /// The blend weight of `state` now (0 when it does not play).
    [[nodiscard]] float StateWeight(std::string_view state) const;
    /// Seconds into the current state's clip (wrapped for looping clips).
    [[nodiscard]] float CurrentStateTime() const;

    /// Multiplies every clip's speed.
    [[nodiscard]] float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    /// Advances by `dt` seconds: triggers, cross-fades, pose, events. Called by the animation
    /// system with Time::DeltaTime().
    void Step(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        Ref<SceneObject> target;
        AnimatedProperty property;
        glm::vec3 restPosition;
        glm::quat restRotation;
        glm::vec3 restScale;
        glm::vec3 offset;  // this step's blend of the clips' values
        // The local rotation `rotationOffset` makes (before the setter normalises it): a held
        // pose costs no trigonometry each step.
        glm::vec3 rotationOffset;
        glm::quat rotation;
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;  // unwrapped seconds since it started
        float weight = 0.0f;
        bool started = false;  // its first step (events at time 0) has run
    };

    void Bind();
    int BindingFor(const AnimationTrack& track, std::string_view stateName);
    void RestorePose();
    [[nodiscard]] int EntryState() const;
    [[nodiscard]] int FindState(std::string_view name) const;
    [[nodiscard]] const AnimatorTransition* TransitionFor(std::string_view trigger) const;
    void ConsumeTriggers();
    void StartState(int state, float fadeDuration);
    void AdvanceFade(float dt);
    void Advance(Playing& playing, float dt, std::vector<AnimationEvent>& fired);
    [[nodiscard]] static AnimationEvent MakeEvent(const AnimationEventDef& def,
                                                  const AnimationClip& clip, float weight);
    // What a blend of the playing states is made from; states -2: no blend made yet.
    struct PoseInputs {
        std::array<int, 2> states{-2, -2};
        std::array<float, 2> times{};
        std::array<float, 2> weights{};
        friend bool operator==(const PoseInputs&, const PoseInputs&) = default;
    };
    [[nodiscard]] PoseInputs CurrentPoseInputs() const;
    void ApplyPose();
    void Blend(const PoseInputs& inputs);
    void WritePose();
    static void WriteUnlessSame(Transform& t, Binding& binding);
    void Deliver(const std::vector<AnimationEvent>& fired);

    AnimatorController _controller;
    std::vector<Binding> _bindings;
    std::vector<std::vector<int>> _trackBindings;  // per state, per track: index in _bindings
    std::vector<std::string> _setTriggers;
    std::array<Playing, 2> _playing{};  // [0] current, [1] fading out
    PoseInputs _blendedFor;             // what the bindings' offsets were blended from
    float _fade = 0.0f;
    float _fadeDuration = 0.0f;
    float _speed = 1.0f;
    bool _bound = false;
    std::vector<AnimationEvent> _fired;
    std::vector<Ref<Component>> _receivers;
};

/// Steps every enabled animator once a frame, after Update and the scheduler, so a trigger set
/// by game logic plays in the same frame.
class AnimatorSystem final : public EngineSystem {
public:
    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    void RunPhase(FramePhase phase) override;

    void Add(Animator& animator) { _animators.push_back(&animator); }
    void Remove(Animator& animator);

private:
    std::vector<Animator*> _animators;
    std::vector<Ref<Animator>> _stepping;  // the list being walked; edits go to _animators
};

}  // namespace Platform
