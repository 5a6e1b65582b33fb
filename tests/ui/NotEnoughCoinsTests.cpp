/*
 * Tests the short message that pops up, rises, drifts on while fading out and hides itself again.
 * Each case calls Ping on a hidden message, steps the engine and reads position, alpha and active
 * state. The timeline is 0.35 s of rise and 0.25 s of fade, and pings during it are ignored.
 * Changing the global time scale shows which part runs on which clock.
 */
#include "ui/NotEnoughCoins.h"

#include <gtest/gtest.h>

#include "platform/time/Time.h"
#include "platform/ui/UITestScene.h"
#include "platform/ui/UIText.h"

namespace Trellis::UI {
namespace {

using Platform::SceneObject;

// Exactly representable, so frame times add up without drift.
constexpr float kFrame = 1.0f / 64.0f;

class Prompt : public ::testing::Test {
protected:
    Prompt() {
        text.SetText("Not enough coins!");
        message.SetActive(false);
    }
    // The time scale is global, so a test that pauses the game must not leave it at zero for the
    // next one.
    void TearDown() override { Platform::Time::SetTimeScale(1.0f); }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            engine.Step(kFrame);
        }
    }
    [[nodiscard]] float Y() const { return rect.AnchoredPosition().y; }

    Testing::UITestScene scene;
    Platform::Engine& engine = scene.engine;
    SceneObject& message = scene.Element("NotEnoughCoins", {.size = {600, 100}});
    Platform::RectTransform& rect = *message.GetComponent<Platform::RectTransform>();
    Platform::UIText& text =
        scene.Element(message, "Text", {.size = {600, 100}}).AddComponent<Platform::UIText>();
    NotEnoughCoins& prompt = message.AddComponent<NotEnoughCoins>();
};

TEST_F(Prompt, OnePingRisesFadesAndComesBackToRestHidden) {
    prompt.Ping();
    EXPECT_TRUE(message.ActiveSelf());
    Run(0.35f);
    EXPECT_NEAR(Y(), NotEnoughCoins::kRiseY, 1e-3f);
    EXPECT_NEAR(text.Alpha(), 1.0f, 1e-3f) << "the fade out starts now";
    Run(0.125f);
    EXPECT_GT(Y(), NotEnoughCoins::kRiseY);
    EXPECT_LT(text.Alpha(), 1.0f);
    Run(0.125f + kFrame);
    EXPECT_FALSE(message.ActiveSelf());
    EXPECT_EQ(rect.AnchoredPosition(), NotEnoughCoins::_defaultPos);
    EXPECT_EQ(text.Alpha(), 1.0f);
}

TEST_F(Prompt, QuickTapsShowTheMessageOnceAndAPingAfterItStartsAFullRise) {
    prompt.Ping();
    Run(0.05f);
    prompt.Ping();
    Run(0.05f);
    prompt.Ping();
    // 24 frames, 0.375 s, have passed since the first ping. Had the third ping restarted the rise,
    // it would be only 0.25 s in and still below kRiseY.
    Run(0.25f);
    EXPECT_NEAR(Y(), NotEnoughCoins::kRiseY, 1e-3f) << "the first ping's timeline, not restarted";
    Run(0.25f + kFrame);
    EXPECT_FALSE(message.ActiveSelf()) << "done 0.6 s after the first ping";

    prompt.Ping();
    EXPECT_TRUE(message.ActiveSelf());
    engine.Step(kFrame);
    EXPECT_GT(Y(), 0.0f);
    EXPECT_LT(Y(), 50.0f) << "a new rise from rest";
}

TEST_F(Prompt, TheRiseRunsOnRealTimeAndTheDriftAwayOnGameTime) {
    Platform::Time::SetTimeScale(0.0f);
    prompt.Ping();
    Run(0.35f + kFrame);
    EXPECT_NEAR(Y(), NotEnoughCoins::kRiseY, 1e-3f);
    // A second of stopped game time: the fade cannot advance, so the message stays up and busy.
    Run(1.0f);
    EXPECT_NEAR(Y(), NotEnoughCoins::kRiseY, 1e-3f) << "held while the game is paused";
    EXPECT_TRUE(message.ActiveSelf());
    prompt.Ping();  // still busy: ignored
    Platform::Time::SetTimeScale(1.0f);
    // Enough for the remaining 0.25 s of fade but not for a new 0.6 s run, so a hidden message
    // also proves that the ping above was ignored.
    Run(0.25f + kFrame);
    EXPECT_FALSE(message.ActiveSelf());
}

}  // namespace
}  // namespace Trellis::UI
