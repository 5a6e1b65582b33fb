// Particle effects without a window: play, stop with fading, loops, time scale, presets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// Drives particle effects through a real engine with no window and checks what they emit, when
// they end and what they draw. Each fixture test adds one effect, plays it and steps the engine at
// a fixed 1/60 s, so counts and ages can be worked out from the settings. Drawn results are read
// from the render system's last frame, so a step must come first. The preset test needs no engine
// and checks the name lookup alone.
constexpr float kDt = 1.0f / 60.0f;

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& cameraObject = engine.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        cameraObject.AddComponent<Camera>();
    }

    ParticleEffect& Add(ParticleSettings settings) {
        return engine.CreateObject("Effect").AddComponent<ParticleEffect>(std::move(settings));
    }

    void Run(float seconds) {
        // Rounds to the nearest step, because a float quotient can land just under a whole number:
        // 0.55 s gives 33 steps.
        for (int i = 0; i < std::lround(seconds / kDt); ++i) {
            engine.Step(kDt);
        }
    }

    // Alpha of the first corner of every particle drawn last frame.
    std::vector<float> DrawnAlphas() const {
        const FramePacket& frame = engine.FindSystem<RenderSystem>()->LastFrame();
        std::vector<float> alphas;
        // Takes one vertex in four, as each particle is a quad. The list covers the whole frame,
        // so it matches one effect while nothing else draws quads.
        for (std::size_t i = 0; i < frame.quadVertices.size(); i += 4) {
            alphas.push_back(frame.quadVertices[i].color.a);
        }
        return alphas;
    }

    Engine engine;
};

ParticleSettings Plain() {
    return {.duration = 0.5f,
            .burst = 10,
            .rate = 20.0f,
            .lifetime = {1.0f, 1.0f},
            .gravity = {0.0f, 0.0f, 0.0f}};
}

TEST_F(Particles, PlayEmitsTheBurstThenTheRateUntilTheDurationEnds) {
    ParticleEffect& effect = Add(Plain());
    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    // No step has run yet, so the burst has to come from Play() itself.
    EXPECT_EQ(effect.ParticleCount(), 10u);
    Run(0.55f);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_NEAR(static_cast<double>(effect.ParticleCount()), 20.0, 1.0);  // 10 + 20/s * 0.5 s
    // The last particle appears by 0.5 s and lives 1 s; the clock is now at 1.65 s.
    Run(1.1f);
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(Particles, AStoppedEffectLetsItsLiveParticlesFadeOut) {
    ParticleEffect& effect = Add(Plain());
    effect.Play();
    Run(0.2f);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
    const std::size_t alive = effect.ParticleCount();
    ASSERT_GT(alive, 0u);
    // The oldest particles reach 0.5 s of their 1 s life, so none may expire yet.
    Run(0.3f);
    EXPECT_EQ(effect.ParticleCount(), alive);  // no new ones, none cut short
    const std::vector<float> alphas = DrawnAlphas();
    ASSERT_EQ(alphas.size(), alive);
    for (float alpha : alphas) {
        EXPECT_GT(alpha, 0.0f);
        EXPECT_LT(alpha, 0.9f);
    }
    Run(1.0f);
    EXPECT_EQ(effect.ParticleCount(), 0u);
}

TEST_F(Particles, LoopingEffectsKeepEmittingAndTimeScaleZeroHoldsThem) {
    ParticleEffect& fuse = Add(ParticleSettings::Preset(ParticlePreset::SmokeTrail));
    fuse.Play();
    Run(3.0f);
    EXPECT_TRUE(fuse.IsPlaying());
    EXPECT_GT(fuse.ParticleCount(), 0u);

    Time::SetTimeScale(0.0f);
    const std::size_t held = fuse.ParticleCount();
    Run(2.0f);
    EXPECT_EQ(fuse.ParticleCount(), held);
    // The time scale is static and would carry over into later tests. The checks above use EXPECT,
    // so a failure still reaches this reset.
    Time::SetTimeScale(1.0f);
}

TEST_F(Particles, InactiveEffectsDrawNothing) {
    ParticleEffect& effect = Add(Plain());
    effect.Play();
    engine.Step(kDt);
    // Proves the effect does draw while active, so the empty list below means something.
    EXPECT_FALSE(DrawnAlphas().empty());
    effect.Object().SetActive(false);
    engine.Step(kDt);
    EXPECT_TRUE(DrawnAlphas().empty());
}

TEST(ParticlePresets, EveryContentNameHasAPresetThatEmits) {
    const char* names[] = {"Burst", "Confetti", "Sparkle", "SmokeTrail", "Explosion", "EmojiPopup"};
    for (const char* name : names) {
        const auto preset = ParticlePresetFromName(name);
        ASSERT_TRUE(preset.has_value()) << name;
        const ParticleSettings s = ParticleSettings::Preset(*preset);
        EXPECT_TRUE(s.burst > 0 || s.rate > 0.0f) << name;
    }
    EXPECT_FALSE(ParticlePresetFromName("Fireworks").has_value());
}

}  // namespace
}  // namespace Platform
