// The in-game HUD of the game scene drawn through the real renderer (offscreen driver), as a
// player sees it at the levels that bring its parts. The pictures land in
// build/<preset>/test-output/e2e; the checks are what the player must see on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/board/Coffee.h"
#include "game/boosters/HelperController.h"
#include "levels/LevelManagerMulti.h"
#include "platform/input/TapRouter.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "support/DrawnGameScene.h"

namespace {

using Trellis::LevelManager;
using Trellis::Core::Game;

class HudScreens : public Testing::DrawnGameScene {
protected:
    Brewline::Coffee& FreeCup() const {
        const auto& manager =
            dynamic_cast<const Trellis::LevelManagerMulti&>(LevelManager::Instance());
        for (Brewline::Coffee* cup :
             manager._currentLevel->Object().GetComponentsInChildren<Brewline::Coffee>()) {
            if (cup->coffeStage == Brewline::CoffeeStates::CanMove) {
                return *cup;
            }
        }
        throw std::runtime_error("no free cup on the board");
    }
    void TapCup(const Brewline::Coffee& cup) {
        const glm::vec3 top = cup.GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
        ASSERT_NE(engine.GetSystem<Platform::TapRouter>().TapAt(top), nullptr);
        engine.Step(kFrame);
    }
};

bool IsLight(const Platform::Color& c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

// Level 10 the first time: the challenges are announced over the board, every group of the HUD
// is up, and each booster's first use is free.
TEST_F(HudScreens, LevelTenAnnouncesTheChallengesOverTheWholeHud) {
    PlayLevel(9);
    const Platform::Image image = Screenshot("hud-level-10.png");

    EXPECT_EQ(TextOf("UI/GameUI/LevelText"), "关卡 10");
    EXPECT_TRUE(Find("UI/GameUI/ChallengeAnnouncement").ActiveSelf());
    EXPECT_TRUE(IsLight(PixelAt(image, "UI/GameUI/ChallengeAnnouncement/Panel", {0, -60})))
        << "the announcement's panel is up in the middle";
    const Platform::Color go = PixelAt(image, "UI/GameUI/ChallengeAnnouncement/Panel/Go", {-60, 0});
    EXPECT_GT(go.g, go.r + 0.2f) << "its green button";
    for (const char* booster : {"Rewind", "BonusRow", "Picker"}) {
        SCOPED_TRACE(booster);
        const std::string place = std::string("UI/GameUI/Boosters/") + booster;
        EXPECT_TRUE(Find(place).ActiveSelf());
        EXPECT_EQ(TextOf(place + "/PriceTag/Price"), "FREE");
    }
    EXPECT_TRUE(Find("UI/GameUI/Collection").ActiveSelf());
    EXPECT_TRUE(Find("UI/GameUI/Challenges").ActiveSelf());

    TapOn("UI/GameUI/ChallengeAnnouncement/Panel/Go");
    TapOn("UI/GameUI/ChallengeUI/LegendaryLevels");
    Run(0.4f);
    const Platform::Image list = Screenshot("challenge-list.png");
    EXPECT_FALSE(Find("UI/GameUI/ChallengeAnnouncement").ActiveSelf());
    EXPECT_TRUE(Find("UI/GameUI/ChallengeUI/LegendaryTab").ActiveSelf());
    const Platform::Color backdrop = PixelAt(list, "UI/GameUI/ChallengeUI", {0, 230});
    EXPECT_GT(backdrop.b, backdrop.g + 0.2f) << "the legendary tab's violet backdrop";
}

// Level 3 with the free rewind spent and no coins: the bar shows the rewind's price, the bonus
// row's free use and the picker's lock; a tap on the rewind brings the prompt up, one on
// restart plays the level again.
TEST_F(HudScreens, TheBoosterBarShowsPricesLocksAndThePromptWhenCoinsAreShort) {
    Platform::Prefs::SetInt(Brewline::HelperController::kFreeRewindKey, 1);
    PlayLevel(2);
    TapCup(FreeCup());
    TapOn("UI/GameUI/Boosters/Rewind");
    Run(0.3f);
    const Platform::Image image = Screenshot("booster-bar.png");

    EXPECT_EQ(TextOf("UI/GameUI/Boosters/Rewind/PriceTag/Price"), "20<sprite=0>");
    EXPECT_EQ(TextOf("UI/GameUI/Boosters/BonusRow/PriceTag/Price"), "FREE");
    EXPECT_FALSE(Find("UI/GameUI/Boosters/Picker").ActiveSelf());
    EXPECT_TRUE(Find("UI/GameUI/Boosters/PickerLock").ActiveSelf());
    EXPECT_EQ(TextOf("UI/GameUI/Boosters/PickerLock/Label"), "LVL 4");
    const Platform::Color lock = PixelAt(image, "UI/GameUI/Boosters/PickerLock", {-42, 0});
    EXPECT_NEAR(lock.r, lock.b, 0.1f) << "the lock is grey";
    const Platform::Color rewind = PixelAt(image, "UI/GameUI/Boosters/Rewind", {-42, 0});
    EXPECT_GT(rewind.b, rewind.g + 0.2f) << "the rewind's violet";
    EXPECT_TRUE(Find("UI/GameUI/NotEnoughCoins").ActiveSelf()) << "0 coins do not pay 20";
    EXPECT_EQ(Trellis::CurrencyManager::Balance(), 0);

    TapOn("UI/GameUI/Restart");
    EXPECT_EQ(Game::CurrentState(), Trellis::UI::GameStateEnum::MainMenu)
        << "the level starts again from the main menu";
}

}  // namespace
