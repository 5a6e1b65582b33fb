/*
 * Tests audio sources on three kinds of output. With loopback the tests pull samples from the
 * mixer, so time advances by the number rendered, and pitch and volume are measured on the result.
 * With silent output there is nothing to measure, so they count the engine steps until a channel
 * stops. The device tests cover a sound card that cannot be opened and the default one. The output
 * has to be chosen before the engine is created.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace {

using Platform::AudioOutput;
using Platform::AudioSource;
using Platform::AudioSystem;

constexpr int kRate = AudioSystem::kLoopbackRate;

// Starts at phase zero, so two sources started together stay in phase and their peaks add. The
// length is the duration times the rate: 0.1 s gives 4800 samples.
Platform::AudioClipPtr Sine(double hz, double seconds, float amplitude = 1.0f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    }
    return std::make_shared<Platform::AudioClip>("sine", std::move(samples), kRate);
}

// From the first to the last upward zero crossing, interpolated between samples.
double MeasuredFrequency(std::span<const float> samples) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            // Finds where a straight line between the two samples meets zero. With -0.25 at index
            // 9 and 0.75 at index 10, this gives 9 + 0.25 = 9.25.
            const double at =
                static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            // A negative value means no crossing has been found yet; real positions are never
            // below zero.
            first = first < 0.0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    // N crossings enclose N - 1 periods. For example, 101 crossings spread over 12000 samples at
    // 48000 per second are 100 periods in 0.25 s, or 400 Hz. Fewer than two crossings give no
    // period, so the result is 0.
    return crossings < 2 ? 0.0 : (crossings - 1) / ((last - first) / kRate);
}

// The largest magnitude, on either side of zero; an empty span gives 0.
float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Chooses the output before the engine (and with it the mixer) comes up.
struct OutputChoice {
    explicit OutputChoice(AudioOutput output) { AudioSystem::SetOutput(output); }
};

class LoopbackAudio : public ::testing::Test {
protected:
    AudioSystem& Mixer() { return engine.GetSystem<AudioSystem>(); }
    // Rendering is what moves the mixer's clock here, so each call continues where the last one
    // ended, and tests also use it just to let time pass.
    std::vector<float> Render(std::size_t samples) {
        std::vector<float> out(samples);
        Mixer().RenderLoopback(out);
        return out;
    }

    // Members are constructed in order of declaration, so this must stay above the engine.
    OutputChoice output{AudioOutput::Loopback};
    Platform::Engine engine;
    AudioSource& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
};

TEST_F(LoopbackAudio, PitchAndVolumeShapeTheRenderedSamples) {
    ASSERT_EQ(Mixer().Output(), AudioOutput::Loopback);
    struct Case {
        float pitch, volume;
        double hz;
    };
    // The expected frequency is 440 Hz times the pitch: 1.26 gives 554.4 and 0.84 gives 369.6.
    for (const Case c :
         {Case{1.26f, 0.6f, 554.4}, Case{1.0f, 1.0f, 440.0}, Case{0.84f, 0.3f, 369.6}}) {
        source.SetClip(Sine(440.0, 1.0));
        source.SetPitch(c.pitch);
        source.SetVolume(c.volume);
        source.Play();
        // A quarter of a second uses at most 0.315 s of the clip, at pitch 1.26, so the one-second
        // sine cannot run out while it is measured.
        const std::vector<float> rendered = Render(kRate / 4);
        EXPECT_NEAR(MeasuredFrequency(rendered), c.hz, 0.5) << "pitch " << c.pitch;
        EXPECT_NEAR(Peak(rendered), c.volume, 0.005f) << "volume " << c.volume;
        source.Stop();
    }
}

TEST_F(LoopbackAudio, ABusyChannelPlaysUntilItsClipEndsAtItsPitch) {
    source.SetClip(Sine(440.0, 0.1));  // 4800 samples
    source.SetPitch(2.0f);             // so 2400 rendered samples
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "playing from the call on";
    (void)Render(2000);
    EXPECT_TRUE(source.IsPlaying());
    // 2000 of the 2400 samples are already used, so about 400 sound here and about 600 are silent.
    // The checks on the first 300 and last 500 leave a margin around the end.
    const std::vector<float> tail = Render(1000);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_GT(Peak(std::span(tail).first(300)), 0.5f) << "the clip was still sounding";
    EXPECT_EQ(Peak(std::span(tail).last(500)), 0.0f) << "and then silence";
}

TEST_F(LoopbackAudio, ChannelsOnOneObjectMixAndStopAlone) {
    AudioSource& second = source.Object().AddComponent<AudioSource>();
    source.SetClip(Sine(440.0, 1.0, 0.25f));
    // A quarter of full amplitude each, so the sum of 0.5 stays well below full scale.
    second.SetClip(Sine(440.0, 1.0, 0.25f));
    source.Play();
    second.Play();
    EXPECT_NEAR(Peak(Render(4800)), 0.5f, 0.005f) << "two in-phase sines add up";
    second.Stop();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_NEAR(Peak(Render(4800)), 0.25f, 0.005f);
}

TEST_F(LoopbackAudio, DisablingASourceSilencesItAndPlayWhileDisabledIsRefused) {
    source.SetClip(Sine(440.0, 1.0));
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Peak(Render(4800)), 0.0f);

    Platform::LogCapture log;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // The refusal must be logged exactly once, so a silent failure does not pass.
    EXPECT_EQ(log.Count("\"Speaker\" cannot play while disabled"), 1);
    source.SetEnabled(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(LoopbackAudio, OneShotsFallOffWithDistanceFromTheListener) {
    auto& ears = engine.CreateObject("Camera").AddComponent<Platform::AudioListener>();
    ears.GetTransform().SetPosition({10.0f, 0.0f, 5.0f});
    engine.Step(1.0f / 60.0f);  // the listener is placed during the frame

    AudioSource::PlayClipAtPoint(Sine(440.0, 0.5), {10.0f, 0.0f, 9.0f}, 0.8f);  // 4 units away
    EXPECT_NEAR(Peak(Render(4800)), 0.8f / 4.0f, 0.005f);
    // Plays out the rest of the first half-second shot; otherwise it would add to the peak of the
    // second.
    Render(kRate / 2);
    // At half a unit, dividing by the distance would give 1.6. The expected peak is the plain 0.8,
    // so coming closer than one unit adds no gain.
    AudioSource::PlayClipAtPoint(Sine(440.0, 0.5), {10.0f, 0.5f, 5.0f}, 0.8f);  // within 1 unit
    EXPECT_NEAR(Peak(Render(4800)), 0.8f, 0.005f);
}

TEST_F(LoopbackAudio, OneShotsBeyondThePoolAreDroppedUntilOneEnds) {
    for (std::size_t i = 0; i < AudioSystem::kMaxOneShots; ++i) {
        EXPECT_TRUE(Mixer().PlayOneShot(Sine(440.0, 0.05), {}, 1.0f));
    }
    EXPECT_FALSE(Mixer().PlayOneShot(Sine(440.0, 0.05), {}, 1.0f));
    // Twice the length of the clips, so by now the earlier shots have ended and a place is free.
    Render(kRate / 10);
    EXPECT_TRUE(Mixer().PlayOneShot(Sine(440.0, 0.05), {}, 1.0f));
}

// With no device the game runs silent but its channels keep time.
class SilentAudio : public ::testing::Test {
protected:
    Platform::Engine engine;
    AudioSource& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
};

TEST_F(SilentAudio, AChannelPlaysForItsClipLengthAtItsPitch) {
    ASSERT_EQ(engine.GetSystem<AudioSystem>().Output(), AudioOutput::Silent);
    struct Case {
        float pitch;
        int framesPlaying;  // at 60 frames per second
    };
    // 0.1 s at 60 steps per second is 6 frames; doubling the pitch halves that to 3, and halving
    // it doubles it to 12.
    for (const Case c : {Case{1.0f, 6}, Case{2.0f, 3}, Case{0.5f, 12}}) {
        source.SetClip(Sine(440.0, 0.1));
        source.SetPitch(c.pitch);
        source.Play();
        int frames = 0;
        // The limit of 100 turns a channel that never ends into a failed comparison instead of a
        // hang.
        while (source.IsPlaying() && frames < 100) {
            engine.Step(1.0f / 60.0f);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesPlaying) << "pitch " << c.pitch;
    }
}

TEST_F(SilentAudio, ChannelsKeepPlayingWhileGameTimeIsFrozen) {
    // Stops scaled game time. The clip must still end after 6 steps, so channels have to advance
    // by real step time.
    Platform::Time::SetTimeScale(0.0f);
    source.SetClip(Sine(440.0, 0.1));
    source.Play();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(source.IsPlaying());
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SilentAudio, AClipStartedInUpdatePlaysItsFullLength) {
    // Starts the sound from inside a frame, after the audio clock has already run for it, where
    // the other silent tests call Play between steps.
    struct Starter : Platform::Behaviour {
        AudioSource* target = nullptr;
        void Update() override {
            if (Platform::Time::FrameCount() == 1) {
                target->Play();
            }
        }
    };
    source.SetClip(Sine(440.0, 0.1));
    source.Object().AddComponent<Starter>().target = &source;
    engine.Step(1.0f / 60.0f);
    int frames = 0;
    while (source.IsPlaying()) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    // The frame in which Play was called must not be charged to the clip, so all 6 frames remain
    // after it.
    EXPECT_EQ(frames, 6);
}

TEST(AudioDevice, AnUnopenableDeviceFallsBackToSilentWithCorrectStates) {
    AudioSystem::SetOutput(AudioOutput::Device, "no such sound card");
    Platform::LogCapture log;
    Platform::Engine engine;
    auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    EXPECT_EQ(engine.GetSystem<AudioSystem>().Output(), AudioOutput::Silent);
    // The message has to name the requested device, and falling back must log it only once.
    EXPECT_EQ(log.Count("no audio device \"no such sound card\""), 1);
    source.SetClip(Sine(440.0, 0.05));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // 0.05 s at 60 steps per second is 3 frames, so the fallback has to keep time and not just
    // accept Play.
    for (int i = 0; i < 3; ++i) {
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioDevice, TheDefaultDevicePlays) {
    AudioSystem::SetOutput(AudioOutput::Device);
    Platform::LogCapture log;  // a machine without a sound card says so on the log
    Platform::Engine engine;
    auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    if (engine.GetSystem<AudioSystem>().Output() != AudioOutput::Device) {
        GTEST_SKIP() << "no sound device here; CI sets ALSOFT_DRIVERS=null to provide one";
    }
    source.SetClip(Sine(440.0, 1.0));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
