/*
 * Checks the small read-outs of the game's interface: the two currency balances, the experience
 * bar and the level progress bar. A test puts the widget into a UI scene, assigns its label and
 * image pointers by hand, causes a change through the currency manager, a SetLevel call or a
 * raised level event, and then reads the resulting text, fill or scale. Animated cases advance the
 * engine in fixed frames. The balance labels are assigned before currency.Init(), since the first
 * text is expected right after that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "levels/Level.h"
#include "levels/LevelManagerSingle.h"
#include "levels/StagelessLevel.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITestScene.h"
#include "platform/ui/UIText.h"
#include "services/HapticManager.h"
#include "ui/BalanceIndicator.h"
#include "ui/EXPBar.h"
#include "ui/PremiumBalanceIndicator.h"
#include "ui/Progress.h"

namespace Trellis::UI {
namespace {

using Platform::SceneObject;

// Exactly representable, so frame times add up without drift.
constexpr float kFrame = 1.0f / 64.0f;

class Indicators : public ::testing::Test {
protected:
    Indicators() { HapticManager::HapticEnabled = true; }

    // Rounds up to whole frames: Run(0.45f) makes 29 steps, or 0.453 s. Successive calls therefore
    // add up to slightly more than the sum of their arguments.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            engine.Step(kFrame);
        }
    }
    Platform::UIText& Label(SceneObject& parent, const std::string& name) {
        return scene.Element(parent, name).AddComponent<Platform::UIText>();
    }
    Platform::SlicedFilledImage& Bar(SceneObject& parent) {
        return scene.Element(parent, "Fill", {.size = {300, 40}})
            .AddComponent<Platform::SlicedFilledImage>();
    }

    // Members are built in declaration order, so the scene has to come before the engine reference
    // and the managers created through it.
    Testing::UITestScene scene;
    Platform::Engine& engine = scene.engine;
    CurrencyManager& currency =
        engine.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
    HapticManager& hapticManager =
        engine.CreateObject("HapticManager").AddComponent<HapticManager>();
    Platform::RecordingHaptics& haptics = Platform::Haptics::Record();
};

TEST_F(Indicators, CoinBalanceShowsTheFormattedAmountAndPulsesOncePerChange) {
    SceneObject& balance = scene.Element("Balance");
    auto& indicator = balance.AddComponent<BalanceIndicator>();
    indicator._text = &Label(balance, "Amount");
    SceneObject& coin = scene.Element(balance, "Coin");
    coin.AddComponent<Platform::UIImage>();
    indicator.coinIcon = &coin;
    balance.SetActive(false);  // a screen not shown at start-up is told all the same

    currency.Init();
    EXPECT_EQ(indicator._text->Text(), "0");
    // Drops any pulse recorded so far, so the list checked after the gain holds that gain's pulse
    // alone.
    haptics.Clear();
    Run(0.2f);

    currency.Gain(1500);
    EXPECT_EQ(indicator._text->Text(), "1.50K");
    EXPECT_EQ(haptics.Played(), std::vector{Platform::HapticPreset::LightImpact});
    // The gain arrived while the object was inactive, yet the swelling must be visible on the
    // first frame after activation.
    balance.SetActive(true);
    engine.Step(kFrame);
    EXPECT_GT(coin.GetTransform().LocalScale().x, 1.05f) << "the coin swells";
    Run(0.1f);
    EXPECT_FLOAT_EQ(coin.GetTransform().LocalScale().x, 1.0f) << "and comes back to rest";

    // 1500 less 501 leaves 999, which is shown in full, without the K form used for 1500.
    currency.Spend(501);
    EXPECT_EQ(indicator._text->Text(), "999");
    EXPECT_EQ(haptics.Played().size(), 2u) << "a spend pulses too";
}

TEST_F(Indicators, PremiumBalanceIsTheNumberFollowedByTheGemPicture) {
    SceneObject& premium = scene.Element("Premium");
    auto& indicator = premium.AddComponent<PremiumBalanceIndicator>();
    indicator._text = &Label(premium, "Amount");
    currency.Init();
    EXPECT_EQ(indicator._text->Text(), "0<sprite=2>");
    currency.PremiumGain(7);
    EXPECT_EQ(indicator._text->Text(), "7<sprite=2>");
}

class ExperienceBar : public Indicators {
protected:
    // The base fixture and the two members below are already built when this body runs, so the bar
    // can be wired here.
    ExperienceBar() {
        bar._fill = &Bar(object);
        bar._level = &Label(object, "Level");
    }
    [[nodiscard]] float Fill() const { return bar._fill->FillAmount(); }
    [[nodiscard]] const std::string& Shown() const { return bar._level->Text(); }

    SceneObject& object = scene.Element("EXP");
    EXPBar& bar = object.AddComponent<EXPBar>();
};

TEST_F(ExperienceBar, InstantShowsTheFractionAndTheValueRoundedUp) {
    bar.SetLevel(2.3f, true);
    EXPECT_NEAR(Fill(), 0.3f, 1e-5f);
    EXPECT_EQ(Shown(), "3");
    // A whole number is the edge case: the fraction is 0 and rounding up leaves 2 as it is, so the
    // bar is empty rather than full.
    bar.SetLevel(2.0f, true);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Shown(), "2");
    bar.SetLevel(0.0f, true);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Shown(), "0");
}

TEST_F(ExperienceBar, AGainWithinALevelFillsAtOneBarASecondAndKeepsTheLabel) {
    bar.SetLevel(1.2f, true);
    bar.SetLevel(1.7f, false);
    // At one bar a second, 29 frames bring the fill from 0.2 to about 0.65, just short of the
    // target; the next 7 frames pass the half-second mark.
    Run(0.45f);
    EXPECT_GT(Fill(), 0.2f);
    EXPECT_LT(Fill(), 0.7f) << "half a bar takes half a second";
    Run(0.1f);
    EXPECT_NEAR(Fill(), 0.7f, 1e-5f);
    EXPECT_EQ(Shown(), "2");
}

TEST_F(ExperienceBar, CrossingALevelFillsToTheEndThenShowsTheNewLevelAndFillsOn) {
    bar.SetLevel(2.8f, true);
    bar.SetLevel(3.2f, false);
    // The bar has 0.2 to go before the end and 0.2 after it. After 7 frames it stands near 0.91,
    // after 17 it has wrapped to about 0.07, and after 33 the whole 0.4 s is over.
    Run(0.1f);
    EXPECT_GT(Fill(), 0.8f);
    EXPECT_EQ(Shown(), "3") << "the label waits for the bar to reach the end";
    Run(0.15f);
    EXPECT_EQ(Shown(), "4");
    EXPECT_LT(Fill(), 0.2f) << "starting again from empty";
    Run(0.25f);
    EXPECT_NEAR(Fill(), 0.2f, 1e-5f);
}

TEST_F(ExperienceBar, AnAnimatedZeroOnAnEmptyBarIsACrossing) {
    bar.SetLevel(0.0f, true);
    // Unlike the instant form, an animated value with no fraction on an empty bar runs one full
    // bar, which takes a second, and ends empty with the label one higher.
    bar.SetLevel(0.0f, false);
    Run(1.1f);
    EXPECT_EQ(Shown(), "1");
    EXPECT_LT(Fill(), 1e-6f);
}

TEST_F(Indicators, LevelProgressShowsEachBuiltLevelAndFillsWithItsProgress) {
    engine.CreateObject("LevelManager").AddComponent<LevelManagerSingle>();
    SceneObject& object = scene.Element("Progress");
    auto& progress = object.AddComponent<Progress>();
    progress._fill = &Bar(object);
    progress._currentLevelIdText = &Label(object, "Current");
    progress._nextLevelIdText = &Label(object, "Next");
    // Progress gets its first frame before the build event is raised.
    engine.Step(kFrame);

    auto& level = engine.CreateObject("Level 7").AddComponent<StagelessLevel>();
    level.LevelID = 7;
    LevelManager::Instance().OnLevelBuild.Raise(level);
    EXPECT_EQ(progress._currentLevelIdText->Text(), "7");
    EXPECT_EQ(progress._nextLevelIdText->Text(), "8");
    Level::OnLevelProgressChange.Raise(0.4f);
    EXPECT_FLOAT_EQ(progress._fill->FillAmount(), 0.4f);

    // The progress event is static and outlives the widget, so the destroyed widget must have
    // taken its handler off; otherwise the raise below would call into a dead object.
    engine.DestroyImmediate(object);
    Level::OnLevelProgressChange.Raise(0.9f);  // nobody listens any more
    EXPECT_FALSE(Level::OnLevelProgressChange.HasListeners());
}

}  // namespace
}  // namespace Trellis::UI
