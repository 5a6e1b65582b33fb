// The boosters in the whole game, headless: the shipped game scene started from a save, the bot
// playing the levels, and the player's presses on the HUD's booster buttons in between, through
// the UI system as a finger would press them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/board/Coffee.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "levels/LevelManager.h"
#include "platform/base/StaticReset.h"
#include "platform/input/TapRouter.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "save/Save.h"
#include "support/DataFolder.h"
#include "ui/GameUI.h"
#include "ui/NotEnoughCoins.h"
#include "ui/UI.h"

namespace {

using Brewline::Coffee;
using Brewline::CoffeeStates;
using Brewline::HelperController;
using Brewline::Sim::LevelOutcome;
using Platform::Prefs;
using Trellis::CurrencyManager;
using Trellis::LevelManager;

constexpr double kSavedCoins = 25;
constexpr int kRewindPrice = 20;

// One thing the player does during a level: `ready` says when it can be done (checked after
// every frame), `act` does it and `check` looks at the outcome one frame later, when the press
// has been delivered.
struct Move {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
    std::function<void()> check;
};

class BoosterPlay : public ::testing::Test {
protected:
    // A save at level 3 with a few coins, read by a fresh start of the game.
    BoosterPlay() {
        Trellis::Save::Load();
        LevelManager::LevelIndex = 2;
        CurrencyManager::_balance = kSavedCoins;
        Trellis::Save::SaveGame();
        Platform::StaticReset::ResetAll();
    }

    Trellis::UI::GameUI& Hud() const { return *Trellis::UI::UI::Instance().gameUI; }
    HelperController& Boosters() const {
        return *session->CurrentLevel().GetComponent<HelperController>();
    }
    void Press(const Platform::Button& button) const {
        const glm::vec2 at(button.GetTransform().Position());
        auto& pointer = session->Engine().GetSystem<Platform::TapRouter>();
        pointer.PointerDown(at);
        pointer.PointerUp(at);
    }
    // The bot has just sent a cup off: a move to undo.
    [[nodiscard]] bool ACupSetOff() const {
        const HelperController& boosters = Boosters();
        return boosters.rewindCounter > 0 && boosters.lastCoffee &&
               boosters.lastCoffee->coffeStage == CoffeeStates::Moving &&
               !boosters.lastCoffee->atCoffeeSlot && Hud().rewind->IsUsable();
    }
    Move Rewind(std::string what, std::function<void(Coffee&)> check) {
        auto cup = std::make_shared<Coffee*>(nullptr);
        return {std::move(what), [this] { return ACupSetOff(); },
                [this, cup] {
                    *cup = Boosters().lastCoffee;
                    Press(*Hud().rewind);
                },
                [cup, check = std::move(check)] { check(**cup); }};
    }

    // Plays the level of `index` with the bot, making `moves` in order as they become ready.
    LevelOutcome PlayWith(int index, std::vector<Move> moves) {
        std::size_t next = 0;
        bool pressed = false;
        Brewline::Sim::BotPlayer bot;
        const auto result = session->Play(index, bot, [&](long) {
            if (pressed) {
                SCOPED_TRACE(moves[next].what);
                moves[next++].check();
                pressed = false;
            } else if (next < moves.size() && moves[next].ready()) {
                moves[next].act();
                pressed = true;
            }
            return true;
        });
        EXPECT_EQ(next, moves.size()) << "every move was made";
        return result.outcome;
    }

    ::Testing::DataFolder data;
    std::unique_ptr<Brewline::Sim::GameSession> session;
};

TEST_F(BoosterPlay, FromASaveAtLevelThreeTheBoostersSpendWhatTheSaveAndPreferencesKeep) {
    session = std::make_unique<Brewline::Sim::GameSession>();
    ASSERT_EQ(LevelManager::LevelIndex, 2);
    ASSERT_EQ(CurrencyManager::Balance(), kSavedCoins);
    std::vector<double> spends;
    CurrencyManager::OnSpend.Subscribe([&](double amount) { spends.push_back(amount); });

    const LevelOutcome third =
        PlayWith(2, {Rewind("the free rewind",
                            [](Coffee& cup) {
                                EXPECT_EQ(cup.coffeStage, CoffeeStates::CanMove);
                                EXPECT_EQ(CurrencyManager::Balance(), kSavedCoins);
                                EXPECT_EQ(Prefs::GetInt(HelperController::kFreeRewindKey), 1);
                            }),
                     Rewind("a rewind paid for",
                            [](Coffee& cup) {
                                EXPECT_EQ(cup.coffeStage, CoffeeStates::CanMove);
                                EXPECT_EQ(CurrencyManager::Balance(), kSavedCoins - kRewindPrice);
                            }),
                     {"the free bonus row", [] { return true; }, [this] { Press(*Hud().bonusRow); },
                      [this] {
                          EXPECT_TRUE(Boosters().isBonusRowActive);
                          EXPECT_EQ(Prefs::GetInt(HelperController::kFreeBonusRowKey), 1);
                      }},
                     Rewind("a rewind the balance cannot pay", [this](Coffee& cup) {
                         EXPECT_EQ(cup.coffeStage, CoffeeStates::Moving) << "not rewound";
                         EXPECT_TRUE(Hud().notEnoughCoins->Object().ActiveSelf());
                         EXPECT_EQ(CurrencyManager::Balance(), kSavedCoins - kRewindPrice);
                     })});
    ASSERT_EQ(third, LevelOutcome::Completed);

    auto served = std::make_shared<int>(0);
    const LevelOutcome fourth = PlayWith(
        3, {{"the free picker",
             [this] {
                 const Brewline::BoxController& line = *Boosters().boxController;
                 return line.coffeeSlotsChecked && line.pickerCanBeUsed && Hud().picker->IsUsable();
             },
             [this, served] {
                 *served = Boosters().boxController->currentBox->receivedCoffee;
                 Press(*Hud().picker);
             },
             [this, served] {
                 EXPECT_EQ(Boosters().boxController->currentBox->receivedCoffee, *served + 1)
                     << "a cup lifted into the box";
                 EXPECT_EQ(Prefs::GetInt(HelperController::kFreePickerKey), 1);
             }}});
    ASSERT_EQ(fourth, LevelOutcome::Completed);
    EXPECT_EQ(spends, std::vector<double>{kRewindPrice}) << "the free uses took no coins";

    // A fresh start reads what was spent and used, and the last level's reward: the game saves
    // again once the reward's last coin has landed.
    const double balanceSaved = CurrencyManager::Balance();
    session.reset();
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::LevelIndex, 4);
    EXPECT_EQ(CurrencyManager::Balance(), balanceSaved);
    EXPECT_GT(balanceSaved, kSavedCoins - kRewindPrice) << "with level 3's reward";
    for (const char* key : {HelperController::kFreeRewindKey, HelperController::kFreeBonusRowKey,
                            HelperController::kFreePickerKey}) {
        EXPECT_EQ(Prefs::GetInt(key), 1) << key;
    }
}

}  // namespace
