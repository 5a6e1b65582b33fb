/*
 * Drives AudioManager against real AudioSource channels and checks which clip, volume and pitch
 * each effect gets. The fixture puts the manager and its sources on one object, assigns the clips
 * and then calls Init; tests call Play and step the engine to let clips run out. Effects with a
 * varied pitch share one cycle of 1.0, 1.26 and 0.84, and the enabled switch is static, so it
 * outlives a single test.
 */
#include "services/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

using Platform::AudioSource;
using Trellis::AudioManager;
using Trellis::Audio::AudioItemType;

constexpr int kRate = 48000;
constexpr float kClipSeconds = 0.05f;

// The length is in samples: 0.05 s at 48000 Hz gives 2400 zeros.
Platform::AudioClipPtr Clip(const std::string& name, float seconds = kClipSeconds) {
    return std::make_shared<Platform::AudioClip>(
        name, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f), kRate);
}

// The manager on its own object with a pool of `channels` sources, each effect with a clip of
// its own name; the silent mixer keeps the channels' timing without a device.
class AudioPool : public ::testing::Test {
protected:
    // The sources and clips are in place before Init. The switch is set explicitly because it is
    // static and an earlier test in the same process may have left it off.
    explicit AudioPool(int channels = 1) {
        for (int i = 0; i < channels; ++i) {
            pool.push_back(&object.AddComponent<AudioSource>());
        }
        manager._pop.Clip = Clip("Pop");
        manager._collect.Clip = Clip("Collect");
        manager._confetti.Clip = Clip("Confetti");
        manager._levelComplete.Clip = Clip("LevelComplete");
        manager._levelFail.Clip = Clip("LevelFail");
        manager._bomb.Clip = Clip("Bomb");
        manager._bombDefuse.Clip = Clip("BombDefuse");
        AudioManager::AudioEnabled = true;
        manager.Init();
    }

    // Plays the effect on an idle pool and lets it finish; returns the pitch it was given.
    float PitchOf(AudioItemType type, bool dontModifyPitch = false) {
        manager.Play(type, 1.0f, dontModifyPitch);
        EXPECT_TRUE(pool[0]->IsPlaying());
        const float pitch = pool[0]->Pitch();
        // A lower pitch stretches the clip: at 0.84, the lowest of the cycle, 0.05 s lasts about
        // 0.06 s. Stepping twice that, about 0.12 s, ends the clip at any pitch of the cycle, so
        // the next call finds channel 0 idle.
        engine.Step(2 * kClipSeconds / 0.84f);
        EXPECT_FALSE(pool[0]->IsPlaying());
        return pitch;
    }

    // The declaration order counts: the object is made by the engine and the manager is added to
    // the object, so each initializer needs the member above it.
    Platform::Engine engine;
    Platform::SceneObject& object = engine.CreateObject("AudioManager");
    AudioManager& manager = object.AddComponent<AudioManager>();
    std::vector<AudioSource*> pool;
};

TEST_F(AudioPool, EachEffectPlaysItsOwnClipAtTheGivenVolume) {
    const std::vector<std::pair<AudioItemType, std::string>> effects{
        {AudioItemType::Pop, "Pop"},
        {AudioItemType::Collect, "Collect"},
        {AudioItemType::Confetti, "Confetti"},
        {AudioItemType::LevelComplete, "LevelComplete"},
        {AudioItemType::LevelFail, "LevelFail"},
        {AudioItemType::Bomb, "Bomb"},
        {AudioItemType::BombDefuse, "BombDefuse"},
    };
    for (const auto& [type, clipName] : effects) {
        manager.Play(type, 0.6f, true);
        ASSERT_TRUE(pool[0]->IsPlaying()) << clipName;
        EXPECT_EQ(pool[0]->Clip()->Name(), clipName);
        EXPECT_FLOAT_EQ(pool[0]->Volume(), 0.6f) << clipName;
        EXPECT_FLOAT_EQ(pool[0]->Pitch(), 1.0f) << clipName;
        // At pitch 1.0 the clip ends within this step, which frees the single channel for the next
        // effect.
        engine.Step(2 * kClipSeconds);
    }
}

TEST_F(AudioPool, VariedEffectsShareOneCycleThatFixedPitchEffectsLeaveAlone) {
    // Pop, Collect, Pop, Pop: 1.0, 1.26, 0.84, 1.0, with fixed-pitch effects in between.
    EXPECT_FLOAT_EQ(PitchOf(AudioItemType::Pop), 1.0f);
    EXPECT_FLOAT_EQ(PitchOf(AudioItemType::LevelComplete, true), 1.0f);
    EXPECT_FLOAT_EQ(PitchOf(AudioItemType::Collect), 1.26f);
    EXPECT_FLOAT_EQ(PitchOf(AudioItemType::Confetti, true), 1.0f);
    EXPECT_FLOAT_EQ(PitchOf(AudioItemType::Pop), 0.84f);
    EXPECT_FLOAT_EQ(PitchOf(AudioItemType::Pop), 1.0f);
}

TEST_F(AudioPool, SoundOffPlaysNothingAndHoldsTheCycle) {
    EXPECT_FLOAT_EQ(PitchOf(AudioItemType::Pop), 1.0f);
    AudioManager::AudioEnabled = false;
    manager.Play(AudioItemType::Pop, 1.0f, false);
    manager.Play(AudioItemType::Collect, 1.0f, false);
    manager.Play(AudioItemType::LevelFail, 0.6f, true);
    EXPECT_FALSE(pool[0]->IsPlaying());
    AudioManager::AudioEnabled = true;
    // Had the two muted varied effects used up 1.26 and 0.84, this would be 1.0 again.
    EXPECT_FLOAT_EQ(PitchOf(AudioItemType::Pop), 1.26f) << "the cycle resumes where it was";
}

class TwoChannelPool : public AudioPool {
protected:
    // TEST_F default-constructs its fixture, so the channel count is fixed here.
    TwoChannelPool() : AudioPool(2) {}
};

TEST_F(TwoChannelPool, AThirdEffectIsDroppedAndALaterOneTakesTheFirstChannelThatFinished) {
    // These lengths replace the fixture's 0.05 s clips, so that channel 1 ends long before channel
    // 0; Init runs again after the change.
    manager._pop.Clip = Clip("Pop", 1.0f);
    manager._bomb.Clip = Clip("Bomb", 0.1f);
    manager.Init();

    manager.Play(AudioItemType::Pop, 1.0f, false);      // 1.0, channel 0, one second
    manager.Play(AudioItemType::Bomb, 1.0f, true);      // channel 1, a tenth of a second
    manager.Play(AudioItemType::Collect, 1.0f, false);  // 1.26, dropped
    ASSERT_TRUE(pool[0]->IsPlaying());
    ASSERT_TRUE(pool[1]->IsPlaying());
    EXPECT_EQ(pool[0]->Clip()->Name(), "Pop") << "a busy channel is never taken over";
    EXPECT_EQ(pool[1]->Clip()->Name(), "Bomb");

    // 0.2 s outlasts the 0.1 s bomb but not the one-second pop, so only channel 1 is free.
    engine.Step(0.2f);
    ASSERT_FALSE(pool[1]->IsPlaying());
    manager.Play(AudioItemType::Collect, 0.5f, false);
    EXPECT_EQ(pool[0]->Clip()->Name(), "Pop") << "channel 0 still plays its pop";
    EXPECT_EQ(pool[1]->Clip()->Name(), "Collect");
    EXPECT_FLOAT_EQ(pool[1]->Pitch(), 0.84f) << "the dropped effect advanced the cycle";
    EXPECT_FLOAT_EQ(pool[1]->Volume(), 0.5f);
}

TEST_F(TwoChannelPool, AChannelDestroyedAfterInitIsPassedOver) {
    // From here on pool[0] must not be used; the test reads only pool[1].
    engine.DestroyImmediate(*pool[0]);
    manager.Play(AudioItemType::Pop, 1.0f, false);
    EXPECT_TRUE(pool[1]->IsPlaying());
}

}  // namespace
