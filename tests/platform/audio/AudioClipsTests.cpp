/*
 * Checks sounds on the way from a name to the output: lookup in the clip library, synthesis of a
 * tone, and playback through the mixer. Instead of listening, the tests measure samples, counting
 * zero crossings for pitch and taking the peak for volume. The playback test selects loopback
 * output before it creates the engine, then pulls the samples itself.
 */
#include "platform/audio/AudioClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "support/SoundChecks.h"

namespace {

using Platform::AudioClipPtr;
using Platform::AudioClips;

TEST(AudioClips, TheBuiltInSoundsAreDistinctAndClean) {
    Testing::ExpectDistinctCleanSounds(AudioClips::BuiltIns());
    EXPECT_EQ(AudioClips::Find("Footstep1"), AudioClips::BuiltIns().Find("Footstep1"));
}

TEST(AudioClips, RegisteredClipsComeFirstAndUnknownNamesAreNull) {
    EXPECT_EQ(AudioClips::Find("Trumpet"), nullptr);
    auto own =
        std::make_shared<Platform::AudioClip>("Landing", std::vector<float>(480, 0.1f), 48000);
    AudioClips::Register(own);
    // Compared by pointer: Find has to return the registered clip itself, not an equal one.
    EXPECT_EQ(AudioClips::Find("Landing"), own);
}

TEST(SoundSynth, AToneHasItsPitchAndEnvelope) {
    const AudioClipPtr clip = Platform::Synthesise(
        {"A", {{.duration = 0.5f, .startHz = 440, .endHz = 440, .release = 0.05f}}, 0.5f});
    ASSERT_EQ(clip->Samples().size(), 24000u);
    int upwardCrossings = 0;
    for (std::size_t i = 1; i < clip->Samples().size(); ++i) {
        // Adds 1 when the sign goes from negative to non-negative, which happens once in each
        // period of the tone.
        upwardCrossings += clip->Samples()[i - 1] < 0 && clip->Samples()[i] >= 0;
    }
    EXPECT_NEAR(upwardCrossings, 220, 1);  // 440 Hz for half a second
    EXPECT_NEAR(*std::max_element(clip->Samples().begin(), clip->Samples().end()), 0.5f, 1e-6f);
}

TEST(AudioClips, ABuiltInSoundPlaysThroughTheMixer) {
    Platform::AudioSystem::SetOutput(Platform::AudioOutput::Loopback);
    Platform::Engine engine;
    auto& source = engine.CreateObject("Speaker").AddComponent<Platform::AudioSource>();
    source.SetClip(AudioClips::Find("Landing"));
    source.SetVolume(0.5f);
    source.Play();
    // One second of output, long enough for the clip to finish, so the source must report that it
    // has stopped.
    std::vector<float> out(Platform::AudioSystem::kLoopbackRate);
    engine.GetSystem<Platform::AudioSystem>().RenderLoopback(out);
    // Compares magnitudes, so a peak below zero counts too.
    const float peak = std::abs(*std::max_element(
        out.begin(), out.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, 0.4f, 0.02f);  // 0.8 × 0.5
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
