#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Animator.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class CharacterController;
}  // namespace Platform

namespace Trellis::ArcadeIdle {

/// Plays the character's footstep and landing sounds when its animations fire "OnFootstep" and
/// "OnLand": once, at the world position of the character controller's centre, at
/// `FootstepAudioVolume`, through the engine's one-shot sounds (not the game's audio manager,
/// whose sound switch they ignore). Only events of a clip blended at a weight above 0.5 sound,
/// so of two clips blended half and half neither steps. A footstep picks one of
/// `FootstepAudioClips` at random; with none it is silent.
class ThirdPersonControllerAnimationEvents : public Platform::Behaviour,
                                             public Platform::IAnimationEventReceiver {
public:
    void Start() override;
    void OnAnimationEvent(const Platform::AnimationEvent& event) override;

    void OnFootstep(const Platform::AnimationEvent& animationEvent);
    void OnLand(const Platform::AnimationEvent& animationEvent);

    Platform::AudioClipPtr LandingAudioClip;
    std::vector<Platform::AudioClipPtr> FootstepAudioClips;
    /// 0..1.
    float FootstepAudioVolume = 0.5f;

private:
    void PlayAtCenter(Platform::AudioClipPtr clip) const;

    Platform::CharacterController* _controller = nullptr;
};

}  // namespace Trellis::ArcadeIdle
