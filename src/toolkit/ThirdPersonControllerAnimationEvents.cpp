/*
 * Sorts animation events by function name into two handlers, each of which checks the blend weight
 * before handing a clip to one shared playback routine. The controller is looked up once, in
 * Start, and only read after that; with no controller found, the sound comes from this object's
 * own origin. Events with other names are ignored.
 */
#include "toolkit/ThirdPersonControllerAnimationEvents.h"

#include "platform/audio/AudioSource.h"
#include "platform/base/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Transform.h"

namespace Trellis::ArcadeIdle {
namespace {

constexpr float kAudibleWeight = 0.5f;

}  // namespace

void ThirdPersonControllerAnimationEvents::Start() {
    _controller = GetComponentInParent<Platform::CharacterController>();
}

void ThirdPersonControllerAnimationEvents::OnAnimationEvent(const Platform::AnimationEvent& event) {
    if (event.functionName == "OnFootstep") {
        OnFootstep(event);
    } else if (event.functionName == "OnLand") {
        OnLand(event);
    }
}

void ThirdPersonControllerAnimationEvents::OnFootstep(
    const Platform::AnimationEvent& animationEvent) {
    if (animationEvent.weight > kAudibleWeight && !FootstepAudioClips.empty()) {
        // The result is used directly as an index, so the upper bound must be exclusive: four
        // clips give 0 to 3. The empty check above keeps the range from collapsing to 0..0.
        const int pick = Platform::Random::Range(0, static_cast<int>(FootstepAudioClips.size()));
        PlayAtCenter(FootstepAudioClips[static_cast<std::size_t>(pick)]);
    }
}

void ThirdPersonControllerAnimationEvents::OnLand(const Platform::AnimationEvent& animationEvent) {
    if (animationEvent.weight > kAudibleWeight) {
        PlayAtCenter(LandingAudioClip);
    }
}

void ThirdPersonControllerAnimationEvents::PlayAtCenter(Platform::AudioClipPtr clip) const {
    const glm::vec3 local = _controller ? _controller->Center() : glm::vec3(0.0f);
    Platform::AudioSource::PlayClipAtPoint(std::move(clip), GetTransform().TransformPoint(local),
                                           FootstepAudioVolume);
}

}  // namespace Trellis::ArcadeIdle
