/*
 * Sends footstep and landing events to ThirdPersonControllerAnimationEvents and measures what
 * comes out of the loopback audio output. The fixture places a character and a listener and gives
 * the component sine clips of known amplitude; a test then sends an event and renders the next
 * block of samples. The peak of that block tells whether a sound played and how loud, which also
 * shows where it was played from.
 */
#include "toolkit/ThirdPersonControllerAnimationEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Trellis::ArcadeIdle {
namespace {

using Platform::AudioOutput;
using Platform::AudioSystem;

constexpr float kDt = 1.0f / 60.0f;

// A tenth of a second of a 440 Hz sine at the loopback's own rate, so that the output's peak is
// the amplitude times the volume.
Platform::AudioClipPtr Tone(float amplitude) {
    constexpr int kRate = AudioSystem::kLoopbackRate;
    std::vector<float> samples(kRate / 10);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 *
                                                             static_cast<double>(i) / kRate));
    }
    return std::make_shared<Platform::AudioClip>("tone", std::move(samples), kRate);
}

// Sets the output from a constructor so that it can run as a member initialiser, ahead of the
// engine.
struct OutputChoice {
    explicit OutputChoice(AudioOutput output) { AudioSystem::SetOutput(output); }
};

// The character stands at (3, 0, 0) with its controller's centre 2 units up; the listener is
// at that centre, so a sound played there is heard at its full volume and one played at the
// character's feet at a half.
class CharacterSounds : public ::testing::Test {
protected:
    CharacterSounds() {
        character.GetTransform().SetPosition({3, 0, 0});
        character.AddComponent<Platform::CharacterController>(
            Platform::CapsuleCollider::Def{.center = {0, 2, 0}});
        events.FootstepAudioClips = {Tone(1.0f)};
        events.LandingAudioClip = Tone(0.8f);
        auto& ears = engine.CreateObject("Ears").AddComponent<Platform::AudioListener>();
        ears.GetTransform().SetPosition({3, 2, 0});
        engine.Step(kDt);
    }

    float PeakOfNextSound() {
        std::vector<float> out(2400);
        engine.GetSystem<AudioSystem>().RenderLoopback(out);
        float peak = 0.0f;
        for (const float s : out) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    }

    static Platform::AnimationEvent Event(const char* name, float weight) {
        Platform::AnimationEvent event;
        event.functionName = name;
        event.weight = weight;
        return event;
    }

    // Members are initialised in the order of declaration: the output is chosen before the engine
    // exists, and the two references below need the engine.
    OutputChoice output{AudioOutput::Loopback};
    Platform::Engine engine;
    Platform::SceneObject& character = engine.CreateObject("Character");
    ThirdPersonControllerAnimationEvents& events =
        character.AddComponent<ThirdPersonControllerAnimationEvents>();
};

TEST_F(CharacterSounds, EventsAboveHalfWeightPlayOnceAtTheControllersCentre) {
    struct Case {
        const char* name;
        float weight;
        float peak;  // volume 0.5 times the clip's amplitude, or silence
    };
    // The peaks tell the place apart too: from the feet they would be 0.25 and 0.2, far outside
    // the tolerance. A weight of exactly 0.5 is silent, so the threshold is strict, and OnJump is
    // ignored even at full weight.
    for (const Case& c :
         {Case{"OnFootstep", 0.51f, 0.5f}, Case{"OnFootstep", 0.5f, 0.0f},
          Case{"OnLand", 1.0f, 0.4f}, Case{"OnLand", 0.5f, 0.0f}, Case{"OnJump", 1.0f, 0.0f}}) {
        SCOPED_TRACE(std::string(c.name) + " at weight " + std::to_string(c.weight));
        events.OnAnimationEvent(Event(c.name, c.weight));
        EXPECT_NEAR(PeakOfNextSound(), c.peak, 0.01f);
        PeakOfNextSound();  // let the sound end
    }
}

TEST_F(CharacterSounds, WithoutFootstepClipsStepsAreSilentAndLandingStillPlays) {
    events.FootstepAudioClips.clear();
    events.OnFootstep(Event("OnFootstep", 1.0f));
    EXPECT_EQ(PeakOfNextSound(), 0.0f);
    events.OnLand(Event("OnLand", 1.0f));
    EXPECT_NEAR(PeakOfNextSound(), 0.4f, 0.01f);
}

}  // namespace
}  // namespace Trellis::ArcadeIdle
