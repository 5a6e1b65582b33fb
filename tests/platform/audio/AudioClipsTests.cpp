#include "platform/audio/AudioClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

using Platform::AudioClipPtr;
using Platform::AudioClips;

const char* const kGameClips[] = {"Pop",       "Collect",   "Confetti",   "LevelComplete",
                                  "LevelFail", "Bomb",      "BombDefuse", "Footstep1",
                                  "Footstep2", "Footstep3", "Landing"};

// Normalised correlation of two clips over their common length: 1 for the same sound.
double Similarity(const Platform::AudioClip& a, const Platform::AudioClip& b) {
    const std::size_t n = std::min(a.Samples().size(), b.Samples().size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += a.Samples()[i] * b.Samples()[i];
        aa += a.Samples()[i] * a.Samples()[i];
        bb += b.Samples()[i] * b.Samples()[i];
    }
    return std::abs(ab) / std::sqrt(aa * bb);
}

TEST(AudioClips, EveryGameSoundIsShortCleanAndAudible) {
    for (const char* name : kGameClips) {
        const AudioClipPtr clip = AudioClips::Find(name);
        ASSERT_NE(clip, nullptr) << name;
        const auto samples = clip->Samples();
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.05) << name;
        EXPECT_LT(clip->Length(), 1.0) << name;
        float peak = 0.0f;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 0.85f + 1e-6f) << name << " would clip or be too loud";
        EXPECT_GE(peak, 0.7f) << name;
        EXPECT_LT(std::abs(samples.front()), 0.05f) << name << " starts with a click";
        EXPECT_LT(std::abs(samples.back()), 0.01f) << name << " ends with a click";
        const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
        EXPECT_LT(std::abs(mean), 0.02) << name << " has a DC offset";
    }
}

TEST(AudioClips, NoTwoGameSoundsAreAlike) {
    for (std::size_t i = 0; i < std::size(kGameClips); ++i) {
        for (std::size_t j = i + 1; j < std::size(kGameClips); ++j) {
            EXPECT_LT(
                Similarity(*AudioClips::Find(kGameClips[i]), *AudioClips::Find(kGameClips[j])), 0.5)
                << kGameClips[i] << " vs " << kGameClips[j];
        }
    }
}

TEST(AudioClips, SynthesisIsDeterministic) {
    for (const Platform::SoundRecipe& recipe : AudioClips::BuiltInRecipes()) {
        const AudioClipPtr again = Platform::Synthesise(recipe);
        const AudioClipPtr first = AudioClips::Find(recipe.name);
        ASSERT_EQ(again->Samples().size(), first->Samples().size()) << recipe.name;
        EXPECT_TRUE(
            std::equal(again->Samples().begin(), again->Samples().end(), first->Samples().begin()))
            << recipe.name;
    }
}

TEST(AudioClips, RegisteredClipsComeFirstAndUnknownNamesAreNull) {
    EXPECT_EQ(AudioClips::Find("Trumpet"), nullptr);
    auto own = std::make_shared<Platform::AudioClip>("Pop", std::vector<float>(480, 0.1f), 48000);
    AudioClips::Register(own);
    EXPECT_EQ(AudioClips::Find("Pop"), own);
}

TEST(SoundSynth, AToneHasItsPitchAndEnvelope) {
    const AudioClipPtr clip = Platform::Synthesise(
        {"A", {{.duration = 0.5f, .startHz = 440, .endHz = 440, .release = 0.05f}}, 0.5f});
    ASSERT_EQ(clip->Samples().size(), 24000u);
    int upwardCrossings = 0;
    for (std::size_t i = 1; i < clip->Samples().size(); ++i) {
        upwardCrossings += clip->Samples()[i - 1] < 0 && clip->Samples()[i] >= 0;
    }
    EXPECT_NEAR(upwardCrossings, 220, 1);  // 440 Hz for half a second
    EXPECT_NEAR(*std::max_element(clip->Samples().begin(), clip->Samples().end()), 0.5f, 1e-6f);
}

TEST(AudioClips, AGameSoundPlaysThroughTheMixer) {
    Platform::AudioSystem::SetOutput(Platform::AudioOutput::Loopback);
    Platform::Engine engine;
    auto& source = engine.CreateObject("Speaker").AddComponent<Platform::AudioSource>();
    source.SetClip(AudioClips::Find("Collect"));
    source.SetVolume(0.5f);
    source.Play();
    std::vector<float> out(Platform::AudioSystem::kLoopbackRate);
    engine.GetSystem<Platform::AudioSystem>().RenderLoopback(out);
    const float peak = std::abs(*std::max_element(
        out.begin(), out.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, 0.4f, 0.02f);  // 0.8 × 0.5
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
