/*
 * Runs a small state machine per animator and turns its clips into transforms. AnimatorSystem
 * calls Step on its animators; a step consumes at most one trigger, moves the fade and the clip
 * times on, blends the clips' values into the bindings' offsets, writes rest pose plus offset to
 * the targets and then delivers the events that were passed. Bind has to run before a state is
 * blended, because _trackBindings is indexed in parallel with the controller's states and tracks.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// Phases() hands out a span over this array, so it has to outlive the call.
constexpr std::array kPhases{FramePhase::Animation};

// A looping clip stepped by a huge dt would fire its events without end; a frame fires at most
// this many rounds of them.
constexpr int kMaxLoopsPerStep = 8;

}  // namespace

// Presets ----------------------------------------------------------------------------------

namespace {

// Idle is the entry state because it comes first and entryState is left empty. The transitions
// give no duration and so take the default fade of 0.1 seconds. "Stop" names its source state, so
// when it is set during Idle it stays pending until Moving is current.
AnimatorController BoxPreset() {
    return {.states = {{.name = "Idle", .clip = AnimationClip::Still("Idle")},
                       {.name = "Moving", .clip = AnimationClip::Bob("Moving")},
                       {.name = "Stopped", .clip = AnimationClip::Settle("Stopped")},
                       {.name = "Packed", .clip = AnimationClip::LidClose("Packed")}},
            .transitions = {{.trigger = "Moving", .to = "Moving"},
                            {.trigger = "Stop", .to = "Stopped", .from = "Moving"},
                            {.trigger = "Pack", .to = "Packed"}},
            .preset = AnimatorPreset::Box};
}

AnimationClip Steps(std::string name, float period) {
    AnimationClip clip = AnimationClip::Bob(std::move(name), 0.05f, period);
    // With a period of 0.8 the two events fall at 0 and 0.4 seconds of each loop.
    clip.events = {{.time = 0.0f, .functionName = "OnFootstep"},
                   {.time = period * 0.5f, .functionName = "OnFootstep"}};
    return clip;
}

// Land does not loop and nothing leaves a state by itself, so it holds its last key until a
// trigger or Play starts another state.
AnimatorController CharacterPreset() {
    AnimationClip land = AnimationClip::Settle("Land");
    land.events = {{.time = 0.0f, .functionName = "OnLand"}};
    return {.states = {{.name = "Idle", .clip = AnimationClip::Still("Idle")},
                       {.name = "Walk", .clip = Steps("Walk", 0.8f)},
                       {.name = "Run", .clip = Steps("Run", 0.5f)},
                       {.name = "Land", .clip = std::move(land)}},
            .transitions = {{.trigger = "Walk", .to = "Walk", .duration = 0.2f},
                            {.trigger = "Run", .to = "Run", .duration = 0.2f},
                            {.trigger = "Stop", .to = "Idle", .duration = 0.2f},
                            {.trigger = "Land", .to = "Land"}},
            .preset = AnimatorPreset::Character};
}

}  // namespace

AnimatorController AnimatorController::Preset(AnimatorPreset preset) {
    switch (preset) {
        case AnimatorPreset::Box:
            return BoxPreset();
        case AnimatorPreset::Character:
            return CharacterPreset();
        case AnimatorPreset::None:
            break;
    }
    // An empty controller: EntryState then gives -1 and nothing plays.
    return {};
}

// Binding ------------------------------------------------------------------------------------

void Animator::Awake() {
    // The pose the objects have at this moment becomes the rest pose that the clips' offsets build
    // on.
    Bind();
    StartState(EntryState(), 0.0f);
}

void Animator::OnEnable() {
    Engine::Get().GetSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // FindSystem can give null, and then there is no list to leave.
    if (auto* system = Engine::Get().FindSystem<AnimatorSystem>()) {
        system->Remove(*this);
    }
}

// Before the animator wakes (content sets the controller while its tree is still being built)
// the objects the tracks name may not exist yet: binding waits for Awake.
void Animator::SetController(AnimatorController controller) {
    // Has to come before the rebinding: Bind reads rest poses from the transforms, so an offset
    // left in them from a half-played clip would become part of the new rest pose.
    RestorePose();
    _controller = std::move(controller);
    _setTriggers.clear();
    // The state indices in here refer to the old controller's list.
    _playing = {};
    _bindings.clear();
    _trackBindings.clear();
    _bound = false;
    if (IsAwake()) {
        Bind();
        StartState(EntryState(), 0.0f);
    }
}

int Animator::EntryState() const {
    if (_controller.states.empty()) {
        return -1;
    }
    // An entry name that matches no state falls back to the first one instead of failing.
    const int named = FindState(_controller.entryState);
    return named >= 0 ? named : 0;
}

void Animator::Bind() {
    // A fresh PoseInputs holds states of -2, which no real input has (an empty slot is -1), so the
    // next ApplyPose is sure to blend into the new bindings.
    _blendedFor = {};
    _bindings.clear();
    _trackBindings.clear();
    // Rows and entries are added in the order of the states and their tracks, so
    // _trackBindings[state][track] lines up with the controller. A track whose object is not found
    // still gets an entry, -1, or the ones after it would shift.
    for (const AnimatorState& state : _controller.states) {
        std::vector<int>& indices = _trackBindings.emplace_back();
        for (const AnimationTrack& track : state.clip.tracks) {
            indices.push_back(BindingFor(track, state.name));
        }
    }
    _bound = true;
}

int Animator::BindingFor(const AnimationTrack& track, std::string_view stateName) {
    SceneObject* target = track.path.empty() ? &Object() : Object().Find(track.path);
    if (!target) {
        Log::Warning("Animator on " + Object().Name() + ": state " + std::string(stateName) +
                     " animates \"" + track.path +
                     "\", which is not below it; the track is "
                     "skipped");
        return -1;
    }
    // Tracks that move the same property of the same object share one binding, across states too.
    // A cross-fade can then sum their values in one offset, where separate bindings would
    // overwrite each other's result.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        if (_bindings[i].target.Get() == target && _bindings[i].property == track.property) {
            return static_cast<int>(i);
        }
    }
    const Transform& t = target->GetTransform();
    // rotationOffset starts as NaN, which is unequal to everything, so the first write of a
    // rotation binding computes its quaternion instead of using the cached one.
    _bindings.push_back({target, track.property, t.LocalPosition(), t.LocalRotation(),
                         t.LocalScale(), glm::vec3(0.0f),
                         glm::vec3(std::numeric_limits<float>::quiet_NaN()), t.LocalRotation()});
    return static_cast<int>(_bindings.size() - 1);
}

// Sets neutral offsets, so the write below gives the rest pose itself. The offsets then no longer
// match _blendedFor, so a caller has to rebind afterwards, as SetController arranges.
void Animator::RestorePose() {
    for (Binding& binding : _bindings) {
        binding.offset =
            binding.property == AnimatedProperty::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    }
    WritePose();
}

// Triggers and states -----------------------------------------------------------------------

const AnimatorTransition* Animator::TransitionFor(std::string_view trigger) const {
    const std::string_view current = CurrentStateName();
    // The first match in list order wins, so a transition with a specific `from` has to stand
    // before an any-state one for the same trigger.
    for (const AnimatorTransition& transition : _controller.transitions) {
        if (transition.trigger == trigger &&
            (transition.from.empty() || transition.from == current)) {
            return &transition;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view trigger) {
    // Looks at all transitions, whatever the current state, so a trigger that must wait for
    // another state is kept and only an unknown name is refused.
    const bool known =
        std::any_of(_controller.transitions.begin(), _controller.transitions.end(),
                    [trigger](const AnimatorTransition& t) { return t.trigger == trigger; });
    if (!known) {
        Log::Warning("Animator on " + Object().Name() + ": no transition uses the trigger \"" +
                     std::string(trigger) + "\"");
        return;
    }
    // Setting a trigger twice before it is consumed counts once. The list keeps the order of
    // setting, which ConsumeTriggers follows.
    if (!IsTriggerSet(trigger)) {
        _setTriggers.emplace_back(trigger);
    }
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase(_setTriggers, trigger);
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(_setTriggers.begin(), _setTriggers.end(), trigger) != _setTriggers.end();
}

bool Animator::Play(std::string_view state) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Warning("Animator on " + Object().Name() + ": no state \"" + std::string(state) +
                     "\"");
        return false;
    }
    // Without a fade both playing slots are replaced, so a running cross-fade ends here. Triggers
    // already set stay set and may leave this state in the next step.
    StartState(index, 0.0f);
    return true;
}

// Gives -1 for an unknown name; of states that share a name, the first is found.
int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _controller.states.size(); ++i) {
        if (_controller.states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string_view Animator::CurrentStateName() const {
    // The view points into the controller's own string, so it must not be kept across
    // SetController.
    const int state = _playing[0].state;
    return state >= 0 ? std::string_view(_controller.states[static_cast<std::size_t>(state)].name)
                      : std::string_view();
}

bool Animator::IsInTransition() const {
    return _playing[1].state >= 0;
}

// A state restarted with a fade sits in both slots, so the weights are added: 0.3 coming in and
// 0.7 going out give 1.
float Animator::StateWeight(std::string_view state) const {
    float weight = 0.0f;
    for (const Playing& playing : _playing) {
        if (playing.state >= 0 &&
            _controller.states[static_cast<std::size_t>(playing.state)].name == state) {
            weight += playing.weight;
        }
    }
    return weight;
}

float Animator::CurrentStateTime() const {
    const Playing& playing = _playing[0];
    if (playing.state < 0) {
        return 0.0f;
    }
    const AnimationClip& clip = _controller.states[static_cast<std::size_t>(playing.state)].clip;
    // Also keeps fmod from a zero divisor, which would give NaN.
    if (clip.length <= 0.0f) {
        return 0.0f;
    }
    // A looping clip of 0.5 seconds that has run for 1.2 gives 0.2.
    return clip.loop ? std::fmod(playing.time, clip.length) : std::min(playing.time, clip.length);
}

// Only one transition a step: the state it enters decides which of the other set triggers may
// fire next.
void Animator::ConsumeTriggers() {
    // Tries triggers in the order they were set; one that no transition allows now is passed over
    // and stays set.
    for (auto it = _setTriggers.begin(); it != _setTriggers.end(); ++it) {
        if (const AnimatorTransition* transition = TransitionFor(*it)) {
            const int to = FindState(transition->to);
            // Erased even when the target state does not exist, or the same trigger would match
            // again at each step and hold up those behind it. The transition points into the
            // controller, not into this list, so it can still be read after the erase.
            _setTriggers.erase(it);
            if (to >= 0) {
                StartState(to, transition->duration);
            }
            return;
        }
    }
}

void Animator::StartState(int state, float fadeDuration) {
    if (state < 0) {
        _playing = {};
        return;
    }
    // With no fade time or nothing to fade from, the state takes full weight at once. This also
    // means slot 1 is filled only with a _fadeDuration above zero, which AdvanceFade divides by.
    if (fadeDuration <= 0.0f || _playing[0].state < 0) {
        _playing = {Playing{state, 0.0f, 1.0f, false}, Playing{}};
        _fadeDuration = 0.0f;
        return;
    }
    // There is one slot for fading out, so a transition started during another drops the state
    // that was already leaving. The moved state keeps its time and started flag: it plays on and
    // does not fire its events at 0 again.
    _playing[1] = _playing[0];
    _playing[0] = Playing{state, 0.0f, 0.0f, false};
    _fade = 0.0f;
    _fadeDuration = fadeDuration;
}

// Stepping ----------------------------------------------------------------------------------

void Animator::Step(float dt) {
    // Without bindings, a trigger could start a state that has no row in _trackBindings for Blend
    // to read.
    if (!_bound) {
        Bind();
    }
    // Triggers go first so that the state they start already advances by this dt. The fade moves
    // before the clips because events carry the weight of this step.
    ConsumeTriggers();
    AdvanceFade(dt);
    _fired.clear();
    for (Playing& playing : _playing) {
        Advance(playing, dt, _fired);
    }
    ApplyPose();
    Deliver(_fired);
}

void Animator::AdvanceFade(float dt) {
    if (_playing[1].state < 0) {
        _playing[0].weight = _playing[0].state >= 0 ? 1.0f : 0.0f;
        return;
    }
    _fade += std::max(dt, 0.0f);
    // With a fade of 0.2 seconds and 0.05 gone, the new state weighs 0.25 and the old one 0.75. At
    // 1 the old slot is emptied before Advance runs, so the leaving clip fires no events in the
    // step that ends the fade.
    const float w = std::min(_fade / _fadeDuration, 1.0f);
    _playing[0].weight = w;
    _playing[1].weight = 1.0f - w;
    if (w >= 1.0f) {
        _playing[1] = Playing{};
    }
}

void Animator::Advance(Playing& playing, float dt, std::vector<AnimationEvent>& fired) {
    if (playing.state < 0) {
        return;
    }
    const AnimatorState& state = _controller.states[static_cast<std::size_t>(playing.state)];
    const AnimationClip& clip = state.clip;
    const float before = playing.time;
    // A negative product counts as zero: the clip stands still and does not run backwards.
    const float after = before + std::max(dt * state.speed * _speed, 0.0f);
    const bool first = !playing.started;
    playing.started = true;
    playing.time = after;
    // An event fires when the clip's time passes it: (before, after], and [0, after] on the
    // state's first step so that events at 0 fire too.
    const auto passes = [&](float at) {
        return (first ? at >= before : at > before) && at <= after;
    };
    for (const AnimationEventDef& event : clip.events) {
        // An event placed after the end is pulled to the clip's length and fires as the clip
        // finishes. The time keeps growing past the end, so the half-open range lets it fire once.
        // A looping clip without length comes here too, as the loop count below divides by the
        // length.
        if (!clip.loop || clip.length <= 0.0f) {
            if (passes(std::min(event.time, clip.length))) {
                fired.push_back(MakeEvent(event, clip, playing.weight));
            }
            continue;
        }
        // Each loop the step touches is tried, with the event moved to its time in that loop. For
        // a 0.5 second clip with an event at 0.25, a step from 0.4 to 0.9 tries loops 0 and 1:
        // 0.25 has already passed, 0.75 fires.
        const int firstLoop = static_cast<int>(std::floor(before / clip.length));
        const int lastLoop = std::min(static_cast<int>(std::floor(after / clip.length)),
                                      firstLoop + kMaxLoopsPerStep);
        for (int loop = firstLoop; loop <= lastLoop; ++loop) {
            if (passes(event.time + static_cast<float>(loop) * clip.length)) {
                fired.push_back(MakeEvent(event, clip, playing.weight));
            }
        }
    }
}

AnimationEvent Animator::MakeEvent(const AnimationEventDef& def, const AnimationClip& clip,
                                   float weight) {
    // The strings are copied, so an event stays whole when a receiver replaces the controller
    // during Deliver.
    return {def.functionName,    def.floatParameter, def.intParameter,
            def.stringParameter, clip.name,          weight};
}

// The clip time each playing state is sampled at, and its weight: the same again gives the same
// offsets, so a pose that holds (a clip at its end, no fade) is not blended again every step.
Animator::PoseInputs Animator::CurrentPoseInputs() const {
    PoseInputs inputs;
    for (std::size_t i = 0; i < _playing.size(); ++i) {
        const Playing& playing = _playing[i];
        inputs.states[i] = playing.state;
        // An empty slot keeps the default time and weight of 0, so old values in it cannot make
        // equal poses compare as different.
        if (playing.state < 0) {
            continue;
        }
        const AnimationClip& clip =
            _controller.states[static_cast<std::size_t>(playing.state)].clip;
        inputs.times[i] = clip.loop && clip.length > 0.0f ? std::fmod(playing.time, clip.length)
                                                          : std::min(playing.time, clip.length);
        inputs.weights[i] = playing.weight;
    }
    return inputs;
}

void Animator::ApplyPose() {
    const PoseInputs inputs = CurrentPoseInputs();
    if (_blendedFor != inputs) {
        Blend(inputs);
        _blendedFor = inputs;
    }
    // Runs even when nothing was blended anew, so a bound property that other code changed is put
    // back.
    WritePose();
}

void Animator::Blend(const PoseInputs& inputs) {
    // Offsets are summed as distances from neutral, so a state without a track for a binding pulls
    // it toward rest by its weight. A scale of 0.85 at weight 0.5, fading against a still clip,
    // gives 1 - 0.15 * 0.5 = 0.925.
    for (Binding& binding : _bindings) {
        binding.offset = glm::vec3(0.0f);
    }
    for (std::size_t i = 0; i < _playing.size(); ++i) {
        if (inputs.states[i] < 0) {
            continue;
        }
        const auto index = static_cast<std::size_t>(inputs.states[i]);
        const AnimationClip& clip = _controller.states[index].clip;
        for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
            const int binding = _trackBindings[index][k];
            if (binding < 0) {
                continue;
            }
            const AnimationTrack& track = clip.tracks[k];
            glm::vec3 value = track.Evaluate(inputs.times[i]);
            // Scales multiply: blend their distance from 1.
            if (track.property == AnimatedProperty::Scale) {
                value -= glm::vec3(1.0f);
            }
            // Rotations are mixed here as Euler degrees, axis by axis, and become a quaternion
            // only when written.
            _bindings[static_cast<std::size_t>(binding)].offset += value * inputs.weights[i];
        }
    }
    // Turns the summed distance back into a factor; a scale that no playing state touches ends at
    // 1, its rest scale.
    for (Binding& binding : _bindings) {
        if (binding.property == AnimatedProperty::Scale) {
            binding.offset += glm::vec3(1.0f);
        }
    }
}

// A settled clip writes the same pose every step: leaving the transform untouched then keeps
// its change stamp, so nothing below it (world poses, colliders) is recomputed for no change.
void Animator::WriteUnlessSame(Transform& t, Binding& binding) {
    switch (binding.property) {
        case AnimatedProperty::Position: {
            const glm::vec3 position = binding.restPosition + binding.offset;
            if (position != t.LocalPosition()) {
                t.SetLocalPosition(position);
            }
            break;
        }
        case AnimatedProperty::Rotation: {
            if (binding.offset != binding.rotationOffset) {
                // With the rest rotation on the left, the offset turns in the object's own resting
                // frame: a lid placed at an angle still closes about its own X axis.
                binding.rotation =
                    binding.restRotation * Transform::FromEulerDegrees(binding.offset);
                binding.rotationOffset = binding.offset;
            }
            // The setter normalises; compare what it would store.
            if (glm::normalize(binding.rotation) != t.LocalRotation()) {
                t.SetLocalRotation(binding.rotation);
            }
            break;
        }
        case AnimatedProperty::Scale: {
            const glm::vec3 scale = binding.restScale * binding.offset;
            if (scale != t.LocalScale()) {
                t.SetLocalScale(scale);
            }
            break;
        }
    }
}

void Animator::WritePose() {
    for (Binding& binding : _bindings) {
        SceneObject* target = binding.target.Get();
        // A binding whose object is gone is skipped, not removed, because _trackBindings refers to
        // bindings by position.
        if (!target) {
            continue;
        }
        WriteUnlessSame(target->GetTransform(), binding);
    }
}

// Receivers may destroy things or fire triggers; the list is this step's copy and the
// receivers are re-checked one by one.
void Animator::Deliver(const std::vector<AnimationEvent>& fired) {
    if (fired.empty()) {
        return;
    }
    // Gathered once, before the first event goes out, so a receiver added during delivery gets
    // nothing from this step.
    _receivers.clear();
    for (const auto& component : Object().Components()) {
        if (dynamic_cast<IAnimationEventReceiver*>(component.get())) {
            _receivers.emplace_back(component.get());
        }
    }
    // Events go out in the order Advance found them: the current state's before the fading one's,
    // and within a clip by their place in its list, not by time.
    for (const AnimationEvent& event : fired) {
        for (const Ref<Component>& ref : _receivers) {
            Component* component = ref.Get();
            // Checked again for each event, as an earlier receiver may have disabled or destroyed
            // this one. A component that is not a Behaviour has no enabled state to ask and gets
            // the event.
            const auto* behaviour = dynamic_cast<const Behaviour*>(component);
            if (!component || (behaviour && !behaviour->IsActiveAndEnabled())) {
                continue;
            }
            dynamic_cast<IAnimationEventReceiver*>(component)->OnAnimationEvent(event);
        }
    }
}

// AnimatorSystem ----------------------------------------------------------------------------

std::span<const FramePhase> AnimatorSystem::Phases() const {
    return kPhases;
}

void AnimatorSystem::RunPhase(FramePhase /*phase*/) {
    // Step can run receivers that enable or disable animators, which edits _animators, so the pass
    // walks a copy. An animator added meanwhile first steps in the next pass.
    _stepping.assign(_animators.begin(), _animators.end());
    const float dt = Time::DeltaTime();
    for (const Ref<Animator>& ref : _stepping) {
        // Removed during the pass (disabled, deactivated, destroyed): skipped.
        Animator* animator = ref.Get();
        if (animator && animator->IsActiveAndEnabled()) {
            animator->Step(dt);
        }
    }
}

void AnimatorSystem::Remove(Animator& animator) {
    // Does nothing when the animator is not listed; the others keep their stepping order.
    std::erase(_animators, &animator);
}

}  // namespace Platform
