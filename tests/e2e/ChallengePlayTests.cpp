// The challenge levels and the new-kind pop-up in the whole game, headless: the shipped game
// scene started from a save, the player's presses on the HUD through the UI system, the bot
// playing the levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/looks/CupIcons.h"
#include "game/meta/ChallangeItem.h"
#include "game/meta/UnlockNewCoffee.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "platform/base/StaticReset.h"
#include "platform/input/TapRouter.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"
#include "save/Save.h"
#include "support/DataFolder.h"
#include "support/SceneSearch.h"
#include "ui/GameUI.h"
#include "ui/UI.h"

namespace {

using Brewline::ChallangeItem;
using Brewline::Sim::BotPlayer;
using Brewline::Sim::LevelOutcome;
using Trellis::CurrencyManager;
using Trellis::LevelManager;

constexpr double kSavedCoins = 130;
constexpr float kFrame = 1.0f / 60.0f;

class ChallengePlay : public ::testing::Test {
protected:
    // A save at `levelIndex` with a few coins, read by a fresh start of the game.
    void StartFromSave(int levelIndex) {
        Trellis::Save::Load();
        LevelManager::LevelIndex = levelIndex;
        CurrencyManager::_balance = kSavedCoins;
        Trellis::Save::SaveGame();
        Platform::StaticReset::ResetAll();
        session = std::make_unique<Brewline::Sim::GameSession>();
    }
    Platform::SceneObject& Find(const std::string& path) const {
        Platform::SceneObject* found = Testing::FindInLoadedScenes(session->Engine(), path);
        if (!found) {
            throw std::runtime_error("no object " + path);
        }
        return *found;
    }
    // A finger on the button at `path`, then a few frames for what it starts.
    void Press(const std::string& path, float seconds = 0.5f) {
        const glm::vec2 at(Find(path).GetTransform().Position());
        auto& pointer = session->Engine().GetSystem<Platform::TapRouter>();
        pointer.PointerDown(at);
        pointer.PointerUp(at);
        for (float t = 0.0f; t < seconds; t += kFrame) {
            session->Engine().Step(kFrame);
        }
    }
    static Trellis::UI::GameUI& Hud() { return *Trellis::UI::UI::Instance().gameUI; }

    Testing::DataFolder data;
    std::unique_ptr<Brewline::Sim::GameSession> session;
};

constexpr const char* kCard = "UI/GameUI/ChallengeUI/HardTab/HardCards/Card 1";

TEST_F(ChallengePlay, ASaveAtLevelTenBuysWinsAndIsPaidForTheFirstHardLevel) {
    StartFromSave(9);
    Trellis::Core::Game::Activate();
    session->Engine().Step(kFrame);  // the HUD's first frame: the announcement comes up
    Press("UI/GameUI/ChallengeAnnouncement/Panel/Go", 1.0f);
    const ChallangeItem& card = *Find(kCard).GetComponent<ChallangeItem>();
    ASSERT_TRUE(card.unlocked->ActiveSelf()) << "level 10 opens the first card";
    Press(std::string(kCard) + "/Unlocked/Pay");
    ASSERT_TRUE(card.isPaid);
    EXPECT_EQ(CurrencyManager::Balance(), kSavedCoins - card.levelPrice);
    Press(std::string(kCard) + "/Unlocked/Play");
    ASSERT_TRUE(LevelManager::Instance().isHardLevel);
    EXPECT_EQ(Hud().levelText->Text(), "HARD 1");

    double credited = 0;
    CurrencyManager::OnGain.Subscribe([&credited](double coins) { credited += coins; });
    BotPlayer bot({}, BotPlayer::kDefaultTapInterval, BotPlayer::Boosters::Allowed);
    const auto result = session->Play(9, bot);
    ASSERT_EQ(result.outcome, LevelOutcome::Completed) << result.name;
    EXPECT_EQ(result.name, "Hard 1");
    EXPECT_EQ(credited, card.rewardAmount) << "the level-complete screen paid the card's reward";

    EXPECT_FALSE(LevelManager::Instance().isHardLevel) << "back on the normal level";
    EXPECT_EQ(LevelManager::LevelIndex, 9);
    EXPECT_EQ(Hud().levelText->Text(), "关卡 10");
    EXPECT_TRUE(Find("UI/GameUI/ChallengeUI").ActiveSelf()) << "the list is open again";
    session->Engine().Step(kFrame);
    EXPECT_TRUE(card.completed->ActiveSelf());

    session->Close();
    session.reset();
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::unlockedHardLevels[0], 1);
    EXPECT_EQ(LevelManager::completedHardLevels[0], 1);
    EXPECT_EQ(LevelManager::LevelIndex, 9);
}

// Level 5 brings the first new kind: its pop-up counts the kind, and the next normal reward
// carries the extra coin.
TEST_F(ChallengePlay, AKindIntroducingLevelShowsThePopUpAndRaisesTheReward) {
    StartFromSave(4);
    ASSERT_EQ(LevelManager::CoffeeIndex, 0);
    // The level's own announcement, or one put there as the level set will carry it.
    LevelManager::Instance().OnLevelBuild.Subscribe([](Trellis::Level& level) {
        if (!level.Object().GetComponentsInChildren<Brewline::UnlockNewCoffee>(true).empty()) {
            return;
        }
        auto& unlock =
            level.Object().CreateChild("UnlockNewCoffee").AddComponent<Brewline::UnlockNewCoffee>();
        unlock._coffeeName = "Frappe";
        unlock._coffeeSprite = Brewline::CupIcons::Find("Cup11");
    });
    Trellis::Core::Game::Restart();
    bool popUpSeen = false;
    double credited = 0;
    CurrencyManager::OnGain.Subscribe([&credited](double coins) { credited += coins; });
    BotPlayer bot({}, BotPlayer::kDefaultTapInterval, BotPlayer::Boosters::Allowed);
    const auto result = session->Play(4, bot, [&](long) {
        popUpSeen = popUpSeen || Find("UI/NewCoffeePopup/Popup").ActiveSelf();
        return true;
    });
    ASSERT_EQ(result.outcome, LevelOutcome::Completed);
    EXPECT_TRUE(popUpSeen);
    EXPECT_EQ(LevelManager::CoffeeIndex, 1);
    EXPECT_GE(credited, 11) << "the reward is CoffeeIndex + 1..5 + 9";
    EXPECT_LE(credited, 15);
}

}  // namespace
