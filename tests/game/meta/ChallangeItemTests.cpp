// The challenge cards of the shipped game scene's challenge list: locks, purchase, play, and
// the record of a win on the list it came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/meta/ChallangeItem.h"
#include "levels/LevelManager.h"
#include "levels/LevelManagerMulti.h"
#include "platform/base/StaticReset.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"
#include "save/Save.h"
#include "support/GameScene.h"
#include "ui/GameUI.h"
#include "ui/LevelCompleteUI.h"
#include "ui/UI.h"

namespace {

using Brewline::ChallangeItem;
using Brewline::LevelTypes;
using Trellis::CurrencyManager;
using Trellis::LevelManager;
using Trellis::Core::Game;

// Every test starts from the loaded, activated scene after one frame. Cards are numbered from 1 by
// their object names, while the arrays in LevelManager count from 0, so card 1 of a list belongs
// to element 0 of that list's arrays.
class ChallengeCards : public Testing::GameScene {
protected:
    void SetUp() override {
        LoadGameScene();
        Game::Activate();
        engine.Step(kFrame);
    }
    // Works while the list is closed too, so a test can read or prepare a card before OpenList.
    // The component is dereferenced unchecked, so the number must name a card that stands in the
    // scene.
    [[nodiscard]] ChallangeItem& Card(LevelTypes list, int number) const {
        const std::string tab = list == LevelTypes::Hard ? "HardTab/HardCards/Card "
                                                         : "LegendaryTab/LegendaryCards/Card ";
        return *Find("UI/GameUI/ChallengeUI/" + tab + std::to_string(number))
                    .GetComponent<ChallangeItem>();
    }
    static Trellis::UI::GameUI& Hud() { return *Trellis::UI::UI::Instance().gameUI; }
    // The list opened on `list`'s tab, its cards popped in.
    void OpenList(LevelTypes list) {
        Hud().OpenChallengeUI();
        if (list == LevelTypes::Legendary) {
            Hud().SelectLegendaryTab();
        } else {
            Hud().SelectHardTab();
        }
        // Outlasts the pop-in: one frame after opening, a bought card's play button is still below
        // full size, and after this same wait its scale is exactly 1. A tap or a scale check made
        // sooner would meet a card still growing.
        Run(0.8f);
    }
    void CloseList() {
        Hud().CloseChallengeUI();
        engine.Step(kFrame);
    }
    // Sets an absolute balance by spending whatever is there before gaining the new amount. Going
    // from 99 to 100 coins ends at 100, where a bare Gain would leave 199.
    static void SetBalance(double coins) {
        CurrencyManager& currency = CurrencyManager::Instance();
        currency.Spend(CurrencyManager::Balance());
        currency.Gain(coins);
    }
};

// Hard card 1 comes at level 10: at level 9 it is locked with its hint, at level 10 open.
TEST_F(ChallengeCards, ACardOpensAtItsUnlockLevel) {
    // The two cases below sit on either side of level 10, so the test stops here if the scene's
    // card has another unlock level.
    ASSERT_EQ(Card(LevelTypes::Hard, 1).unlockLevel, 10);
    // LevelIndex counts from 0 and the player's level from 1: index 8 is level 9, one short, and
    // index 9 is level 10, the first that opens the card.
    for (const auto& [levelIndex, open] : {std::pair{8, false}, std::pair{9, true}}) {
        SCOPED_TRACE(levelIndex);
        // Set before the list opens; the list is closed at the end of each pass, so both cases are
        // seen through a fresh opening.
        LevelManager::LevelIndex = levelIndex;
        OpenList(LevelTypes::Hard);
        const ChallangeItem& card = Card(LevelTypes::Hard, 1);
        EXPECT_EQ(card.locked->ActiveSelf(), !open);
        EXPECT_EQ(card.unlocked->ActiveSelf(), open);
        if (!open) {
            EXPECT_EQ(card.unlockText->Text(), "Unlocks at Level 10");
        }
        EXPECT_EQ(card.levelText[0]->Text(), "关卡 1");
        EXPECT_EQ(card.priceText->Text(), std::to_string(card.levelPrice) + "<sprite=0>");
        CloseList();
    }
}

TEST_F(ChallengeCards, ACardIsBoughtWithExactlyItsPrice) {
    LevelManager::LevelIndex = 9;
    ChallangeItem& card = Card(LevelTypes::Hard, 1);
    SetBalance(card.levelPrice - 1);
    OpenList(LevelTypes::Hard);
    EXPECT_FALSE(card.payButton->IsUsable()) << "one coin short";
    // Calls the purchase past the disabled button, which shows that UnlockLevel checks the balance
    // itself: the card stays unpaid and no coin is taken.
    card.UnlockLevel();
    EXPECT_FALSE(card.isPaid);
    EXPECT_EQ(CurrencyManager::Balance(), card.levelPrice - 1);

    // The list stays open and no frame runs before the next check, so the button has to follow the
    // balance at once rather than wait for a reopening.
    SetBalance(card.levelPrice);
    EXPECT_TRUE(card.payButton->IsUsable());
    TapOn("UI/GameUI/ChallengeUI/HardTab/HardCards/Card 1/Unlocked/Pay");
    EXPECT_TRUE(card.isPaid);
    EXPECT_EQ(CurrencyManager::Balance(), 0);
    // The purchase must reach the stored array as well as the card's own flag, since other tests
    // mark a card as bought through this array alone.
    EXPECT_EQ(LevelManager::unlockedHardLevels[0], 1);
    EXPECT_FALSE(card.payButton->Object().ActiveSelf());
    EXPECT_TRUE(card.playButton->Object().ActiveSelf());
    EXPECT_FALSE(Card(LevelTypes::Legendary, 1).payButton->Interactable());
}

TEST_F(ChallengeCards, ACardBeyondTheShippedLevelsCannotBeBought) {
    // A high player level leaves the missing challenge as the reason for the lock, which the text
    // confirms by reading kComingSoon instead of an unlock level.
    LevelManager::LevelIndex = 99;
    auto& manager = dynamic_cast<Trellis::LevelManagerMulti&>(LevelManager::Instance());
    manager._hardLevels.resize(1);  // the game has shipped only the first challenge so far
    ChallangeItem& card = Card(LevelTypes::Hard, 2);
    // Exactly the price, so the refusal below cannot come from a lack of coins.
    SetBalance(card.levelPrice);
    OpenList(LevelTypes::Hard);
    EXPECT_EQ(card.unlockText->Text(), ChallangeItem::kComingSoon);
    EXPECT_TRUE(card.locked->ActiveSelf());
    card.UnlockLevel();
    EXPECT_FALSE(card.isPaid);
    EXPECT_EQ(CurrencyManager::Balance(), card.levelPrice);
}

TEST_F(ChallengeCards, AReopenedListPopsThePlayButtonOfABoughtCardInOnce) {
    LevelManager::LevelIndex = 9;
    LevelManager::unlockedHardLevels[0] = 1;
    int builds = 0;
    // Subscribed once the scene's first level already stands, so the count covers what the
    // openings and the tap cause and nothing before them.
    LevelManager::Instance().OnLevelBuild.Subscribe([&builds](Trellis::Level&) { ++builds; });
    // Three openings here and one more before the tap: if each opening added another click handler
    // to the play button, the single tap would build four levels instead of one.
    for (int opening = 0; opening < 3; ++opening) {
        Hud().OpenChallengeUI();
        engine.Step(kFrame);
        const ChallangeItem& card = Card(LevelTypes::Hard, 1);
        EXPECT_TRUE(card.playButton->Object().ActiveSelf());
        EXPECT_LT(card.playButton->GetTransform().LocalScale().x, 1.0f) << "popping in";
        Run(0.8f);
        EXPECT_EQ(card.playButton->GetTransform().LocalScale(), glm::vec3(1.0f));
        CloseList();
    }
    OpenList(LevelTypes::Hard);
    TapOn("UI/GameUI/ChallengeUI/HardTab/HardCards/Card 1/Unlocked/Play");
    EXPECT_EQ(builds, 1) << "one tap, one level";
    const LevelManager& levels = LevelManager::Instance();
    EXPECT_TRUE(levels.isHardLevel);
    EXPECT_EQ(levels.hardLevelIndex, 0);
    EXPECT_EQ(levels.hardLevelReward, Card(LevelTypes::Hard, 1).rewardAmount);
    EXPECT_FALSE(Find("UI/GameUI/ChallengeUI").ActiveSelf());
    EXPECT_EQ(Hud().levelText->Text(), "HARD 1");
}

// Card 1 of either list plays challenge level 1; the win is kept on the card's own list and
// shown on that card only.
TEST_F(ChallengeCards, AWinIsRecordedAndShownOnTheListItCameFrom) {
    LevelManager::LevelIndex = 40;
    LevelManager::unlockedHardLevels[0] = 1;
    LevelManager::unlockedLegendaryLevels[0] = 1;
    // Plays one challenge from its card to the continue button; the card must already be bought.
    // The frame after LoadHardLevel lets the challenge stand before it is won, and LevelIndex must
    // come out of the win unchanged.
    const auto win = [this](LevelTypes list) {
        OpenList(list);
        Card(list, 1).LoadHardLevel();
        engine.Step(kFrame);
        Game::LevelComplete();
        EXPECT_EQ(LevelManager::LevelIndex, 40) << "a challenge does not advance the levels";
        engine.FindObjectOfType<Trellis::UI::LevelCompleteUI>()->ContinueButton();
        engine.Step(kFrame);
    };

    // Both first cards stand for index 0, so a win written to the wrong list would show in the
    // hard array here. The hard win follows only after that array was seen to be 0.
    win(LevelTypes::Legendary);
    EXPECT_EQ(LevelManager::completedLegendaryLevels[0], 1);
    EXPECT_EQ(LevelManager::completedHardLevels[0], 0);
    OpenList(LevelTypes::Legendary);
    EXPECT_TRUE(Card(LevelTypes::Legendary, 1).completed->ActiveSelf());
    EXPECT_FALSE(Card(LevelTypes::Legendary, 1).unlocked->ActiveSelf());
    OpenList(LevelTypes::Hard);
    EXPECT_FALSE(Card(LevelTypes::Hard, 1).completed->ActiveSelf());
    EXPECT_TRUE(Card(LevelTypes::Hard, 1).playButton->Object().ActiveSelf());

    win(LevelTypes::Hard);
    EXPECT_EQ(LevelManager::completedHardLevels[0], 1);
    OpenList(LevelTypes::Hard);
    EXPECT_TRUE(Card(LevelTypes::Hard, 1).completed->ActiveSelf());
}

TEST_F(ChallengeCards, AFailedChallengeRestartsTheSameChallenge) {
    LevelManager::LevelIndex = 9;
    LevelManager::unlockedHardLevels[0] = 1;
    OpenList(LevelTypes::Hard);
    Card(LevelTypes::Hard, 1).LoadHardLevel();
    engine.Step(kFrame);
    ASSERT_EQ(CurrentLevelName(), "Hard 1");
    Game::LevelFail();
    // The restart has to choose the level by the challenge state. LevelIndex is 9 here and would
    // lead back to an ordinary level.
    Game::Restart();
    engine.Step(kFrame);
    EXPECT_EQ(CurrentLevelName(), "Hard 1");
    EXPECT_TRUE(LevelManager::Instance().isHardLevel);
    EXPECT_EQ(LevelManager::completedHardLevels[0], 0);
}

// A save may hold the array shorter than its size; the win must neither throw nor be lost.
TEST_F(ChallengeCards, AWinPastAShortStoredArrayIsKeptAndSaved) {
    // Empties the array, so element 0, the one the coming win belongs to, lies past its end. The
    // win has to grow the array to one element before it writes.
    LevelManager::completedHardLevels.assign(0, 0);
    LevelManager& levels = LevelManager::Instance();
    levels.isHardLevel = true;
    levels.hardLevelIndex = 0;
    int changes = 0;
    Game::OnLevelChange.Subscribe([&changes] { ++changes; });

    ASSERT_NO_THROW(Game::LevelComplete());
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(LevelManager::completedHardLevels.size(), 1u);
    EXPECT_EQ(LevelManager::completedHardLevels[0], 1);

    // Clears the values held in memory before loading, so the 1 found afterwards can only come
    // from the save. The test never saves by itself: LevelComplete must have done it.
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    ASSERT_FALSE(LevelManager::completedHardLevels.empty());
    EXPECT_EQ(LevelManager::completedHardLevels[0], 1) << "the win reached the save file";
}

}  // namespace
