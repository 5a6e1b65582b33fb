// The in-game HUD over a real level: its booster buttons drive the level's booster controller,
// charge coins, spend the free uses and answer a short balance with the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/board/Coffee.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "levels/LevelManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"
#include "ui/GameUI.h"
#include "ui/NotEnoughCoins.h"
#include "ui/UI.h"

namespace Trellis::UI {
namespace {

using Brewline::Coffee;
using Brewline::CoffeeStates;
using Brewline::HelperController;
using Platform::HapticPreset;
using Platform::Prefs;
using Platform::SceneObject;

// The three prices differ, so a mixed-up price would show in a label or a balance.
constexpr int kRewindPrice = 20;
constexpr int kBonusRowPrice = 40;
constexpr int kPickerPrice = 30;

// Wires a GameUI by hand in the constructor, filling in its references before any frame runs. Play
// then builds the level that the HUD attaches to, so tests change prefs, balance or unlock levels
// before calling it when the HUD should start with them.
class Hud : public Brewline::Testing::GameLevelFixture {
protected:
    Hud() {
        SceneObject& root = engine.CreateObject("UI");
        root.AddComponent<Platform::Canvas>();
        UI& ui = root.AddComponent<UI>();
        hudObject = &Element(root, "GameUI");
        hudObject->AddComponent<Platform::CanvasGroup>();
        hud = &hudObject->AddComponent<GameUI>();
        ui.gameUI = hud;
        // Needs hudObject and hud, which are set just above.
        LayOut();
    }

    SceneObject& Element(SceneObject& parent, const std::string& name) {
        SceneObject& object = parent.CreateChild(name);
        Platform::RectTransform::Require(object);
        return object;
    }
    Platform::UIText& Label(SceneObject& parent, const std::string& name) {
        return Element(parent, name).AddComponent<Platform::UIText>();
    }
    Platform::Button& ButtonOn(SceneObject& parent, const std::string& name) {
        SceneObject& object = Element(parent, name);
        object.AddComponent<Platform::UIImage>();
        return object.AddComponent<Platform::Button>();
    }
    // A booster's place: its button hidden and its lock shown, as the designer leaves them.
    Platform::Button& BoosterPlace(SceneObject& bar, const std::string& name, SceneObject*& lock,
                                   Platform::UIText*& price) {
        Platform::Button& button = ButtonOn(bar, name);
        price = &Label(button.Object(), "Price");
        button.Object().SetActive(false);
        // The lock is a sibling of the button, not its child, since it has to show while the
        // button is hidden. The price label sits under the button and hides with it.
        lock = &Element(bar, name + "Lock");
        return button;
    }

    void LayOut() {
        SceneObject& bar = Element(*hudObject, "Boosters");
        hud->helperButtons = &bar;
        // The bar starts hidden, so a test that sees it active knows that the HUD opened it.
        bar.SetActive(false);
        hud->rewind = &BoosterPlace(bar, "Rewind", hud->rewindLock, hud->rewindPriceText);
        hud->bonusRow = &BoosterPlace(bar, "BonusRow", hud->bonusRowLock, hud->bonusRowPriceText);
        hud->picker = &BoosterPlace(bar, "Picker", hud->pickerLock, hud->pickerPriceText);
        // Unlock levels count from 1 while LevelIndex counts from 0, so the rewind with 3 opens at
        // index 2.
        hud->unlockRewindLevel = 3;
        hud->unlockBonusRowLevel = 4;
        hud->unlockPickerLevel = 6;
        hud->rewindPrice = kRewindPrice;
        hud->bonusRowPrice = kBonusRowPrice;
        hud->pickerPrice = kPickerPrice;
        SceneObject& prompt = Element(*hudObject, "NotEnoughCoins");
        Label(prompt, "Text");
        hud->notEnoughCoins = &prompt.AddComponent<NotEnoughCoins>();
        prompt.SetActive(false);
        hud->coffeeCollectionButton = &ButtonOn(*hudObject, "Collection");
        hud->challengeButton = &ButtonOn(*hudObject, "Challenges");
        LayOutChallenges();
        hud->levelText = &Label(*hudObject, "Level");
        hud->restartLevel = &ButtonOn(*hudObject, "Restart");
    }
    // The announcement and the list start closed, with the hard page as the selected one inside
    // the list.
    void LayOutChallenges() {
        SceneObject& announcement = Element(*hudObject, "Announcement");
        hud->challengeAnnouncement = &announcement;
        hud->goToChallengeButton = &ButtonOn(announcement, "Go");
        announcement.SetActive(false);
        SceneObject& list = Element(*hudObject, "ChallengeList");
        hud->challengeUI = &list;
        hud->closeChallengeButton = &ButtonOn(list, "Close");
        hud->legendaryBackground = &Element(list, "Background").AddComponent<Platform::UIImage>();
        // White but fully transparent, so the tab test can follow the alpha to 1 and back to 0.
        hud->legendaryBackground->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        hud->hardLevels = &ButtonOn(list, "HardLevels");
        hud->hardLevelText = &Label(hud->hardLevels->Object(), "Caption");
        hud->legendaryLevels = &ButtonOn(list, "LegendaryLevels");
        hud->legendaryLevelText = &Label(hud->legendaryLevels->Object(), "Caption");
        hud->hardTab = &Element(list, "HardTab");
        hud->legendaryTab = &Element(list, "LegendaryTab");
        hud->legendaryTab->SetActive(false);
        list.SetActive(false);
    }

    /// Builds the booster test level at `levelIndex` and plays it until its first box stands at
    /// the station; the HUD has its first frame with the level's.
    void Play(int levelIndex, float seconds = 1.0f) {
        // Set before the level is built and run, so the first frame already sees this index.
        LevelManager::LevelIndex = levelIndex;
        level = &BuildLevel("tests/game/boosters/BoosterLevel.json");
        Run(seconds);
        // Drops what the opening frames played, so later checks see only the test's own
        // vibrations.
        haptics->Clear();
    }
    /// A press and a release on the button, as the UI system delivers them.
    static void Click(Platform::Button& button) {
        button.PointerPressed();
        button.PointerReleased(true);
    }
    // Valid only after Play, since level is null until then; the same holds for Boosters.
    Coffee& Cup(int row, int column) const { return CupAt(*level, row, column); }
    HelperController& Boosters() const { return *level->GetComponent<HelperController>(); }
    [[nodiscard]] bool PromptShown() const { return hud->notEnoughCoins->Object().ActiveSelf(); }
    [[nodiscard]] std::vector<HapticPreset> Vibrations() const { return haptics->Played(); }

    ::Testing::DataFolder data;
    // Member initialisers run before the constructor's body, so the currency manager exists before
    // the HUD is laid out, and the null pointers below do not overwrite what the body assigns.
    CurrencyManager& currency =
        engine.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
    SceneObject* hudObject = nullptr;
    GameUI* hud = nullptr;
    SceneObject* level = nullptr;
};

// One row of the unlock table: a zero-based level index and what should be visible there.
struct Gates {
    int levelIndex;
    bool boosters, collection, challenges, rewind, bonusRow, picker;
};

TEST_F(Hud, GroupsShowAndBoostersUnlockAtTheLevelsThePlayerReaches) {
    Play(0);
    // The rows must ascend, because an unlocked booster stays unlocked. The boosters follow the
    // fixture's levels 3, 4 and 6, at indices 2, 3 and 5; the bar opens at index 2, the collection
    // at 4 and the challenges at 9.
    const std::vector<Gates> table{
        {0, false, false, false, false, false, false},
        {1, false, false, false, false, false, false},
        {2, true, false, false, true, false, false},
        {3, true, false, false, true, true, false},
        {4, true, true, false, true, true, false},
        {5, true, true, false, true, true, true},
        {8, true, true, false, true, true, true},
        {9, true, true, true, true, true, true},
    };
    for (const Gates& gates : table) {
        SCOPED_TRACE("LevelIndex " + std::to_string(gates.levelIndex));
        LevelManager::LevelIndex = gates.levelIndex;
        // Only the event is raised and the level is not rebuilt, so the same HUD instance is
        // refreshed row after row.
        Core::Game::OnLevelChange.Raise();
        EXPECT_EQ(hud->helperButtons->ActiveSelf(), gates.boosters);
        EXPECT_EQ(hud->coffeeCollectionButton->Object().ActiveSelf(), gates.collection);
        EXPECT_EQ(hud->challengeButton->Object().ActiveSelf(), gates.challenges);
        EXPECT_EQ(hud->rewind->Object().ActiveSelf(), gates.rewind);
        EXPECT_EQ(hud->rewindLock->ActiveSelf(), !gates.rewind);
        EXPECT_EQ(hud->bonusRow->Object().ActiveSelf(), gates.bonusRow);
        EXPECT_EQ(hud->picker->Object().ActiveSelf(), gates.picker);
        // The label counts from 1, so index 9 reads as level 10.
        EXPECT_EQ(hud->levelText->Text(), "关卡 " + std::to_string(gates.levelIndex + 1));
    }
    // Going back separates the two rules: the picker keeps its own active flag, while the bar
    // around it is hidden again by level.
    LevelManager::LevelIndex = 0;
    Core::Game::OnLevelChange.Raise();
    EXPECT_TRUE(hud->picker->Object().ActiveSelf()) << "an unlocked booster stays unlocked";
    EXPECT_FALSE(hud->helperButtons->ActiveSelf());
}

TEST_F(Hud, ABoosterUnlockedFromLevelOneShowsOnTheFirstLevel) {
    // Unlock level 1 is index 0, the lowest level there is, so the HUD has to unlock it at its
    // start without any level change. The bonus row keeps level 4 and stays locked.
    hud->unlockRewindLevel = 1;
    Play(0);
    EXPECT_TRUE(hud->rewind->Object().ActiveSelf());
    EXPECT_FALSE(hud->rewindLock->ActiveSelf());
    EXPECT_FALSE(hud->bonusRow->Object().ActiveSelf());
}

TEST_F(Hud, TheFirstRewindIsFreeWithNoCoinsAndThenShowsItsPrice) {
    // Index 2 is level 3, the first at which the rewind is unlocked.
    Play(2);
    EXPECT_EQ(hud->helperController.Get(), &Boosters()) << "the level took the HUD over";
    EXPECT_EQ(hud->rewindPriceText->Text(), "FREE");
    Coffee& cup = Cup(0, 0);
    // The tap sends a cup off, which gives the rewind a move to undo. The frame after it lets the
    // HUD notice that move before the click.
    ASSERT_TRUE(TapOn(cup.Object()));
    engine.Step(kDt);

    Click(*hud->rewind);
    // The stage changes within the click itself, with no frame run in between.
    EXPECT_EQ(cup.coffeStage, CoffeeStates::CanMove) << "on its way home";
    EXPECT_EQ(CurrencyManager::Balance(), 0);
    // The pref records the spent free use, and the label turns from FREE to the price in the same
    // click.
    EXPECT_EQ(Prefs::GetInt(HelperController::kFreeRewindKey), 1);
    EXPECT_EQ(hud->rewindPriceText->Text(), "20<sprite=0>");
    // Only the last entry is compared, as the tap on the cup came after Play cleared the list and
    // may have added its own.
    EXPECT_EQ(Vibrations().back(), HapticPreset::MediumImpact);
}

TEST_F(Hud, APurchaseOneCoinShortPingsThePromptAndDoesNothingElseButExactlyThePricePays) {
    // Marks the free use as spent, so that the click has to be paid for. The balance of 19 is one
    // short of the price of 20.
    Prefs::SetInt(HelperController::kFreeRewindKey, 1);
    CurrencyManager::SetBalance(kRewindPrice - 1);
    Play(2);
    Coffee& cup = Cup(0, 0);
    ASSERT_TRUE(TapOn(cup.Object()));
    engine.Step(kDt);
    haptics->Clear();

    Click(*hud->rewind);
    EXPECT_TRUE(PromptShown());
    // Still moving, so the refused purchase undid nothing.
    EXPECT_EQ(cup.coffeStage, CoffeeStates::Moving);
    EXPECT_EQ(CurrencyManager::Balance(), kRewindPrice - 1);
    EXPECT_EQ(hud->rewindPriceText->Text(), "20<sprite=0>");
    EXPECT_TRUE(Vibrations().empty());

    // The refused click left the move in place, so the same cup can be rewound now. The balance
    // goes from 20 to 0, which shows that the exact price is enough.
    CurrencyManager::SetBalance(kRewindPrice);
    Click(*hud->rewind);
    EXPECT_EQ(cup.coffeStage, CoffeeStates::CanMove);
    EXPECT_EQ(CurrencyManager::Balance(), 0);
    EXPECT_EQ(Vibrations(), std::vector{HapticPreset::MediumImpact});
}

TEST_F(Hud, TheRewindButtonTakesClicksOnlyWhileThereIsAMoveToUndo) {
    Play(2);
    EXPECT_FALSE(hud->rewind->IsUsable()) << "nothing moved yet";
    ASSERT_TRUE(TapOn(Cup(0, 0).Object()));
    engine.Step(kDt);
    EXPECT_TRUE(hud->rewind->IsUsable());
    Click(*hud->rewind);
    // The button's state is checked a frame after the click, as it was a frame after the tap.
    engine.Step(kDt);
    EXPECT_FALSE(hud->rewind->IsUsable()) << "the move is undone";
}

TEST_F(Hud, TheBonusRowIsSoldOncePerLevel) {
    // Enough for two bonus rows, so a wrong second sale would go through and show as 60 in the
    // balance.
    CurrencyManager::SetBalance(100);
    Play(3);
    Click(*hud->bonusRow);
    EXPECT_TRUE(Boosters().isBonusRowActive);
    EXPECT_EQ(Prefs::GetInt(HelperController::kFreeBonusRowKey), 1);
    // The button is blocked within the click, before any frame, so a quick second click is
    // refused.
    EXPECT_FALSE(hud->bonusRow->IsUsable());
    Click(*hud->bonusRow);
    EXPECT_EQ(CurrencyManager::Balance(), 100) << "the free use, and no second sale";

    // The once-per-level block is lifted, but the free use stays spent in the prefs, so the label
    // shows 40.
    Core::Game::OnLevelChange.Raise();  // the next level
    EXPECT_TRUE(hud->bonusRow->IsUsable());
    EXPECT_EQ(hud->bonusRowPriceText->Text(), "40<sprite=0>");
}

TEST_F(Hud, APickerTheBoxCannotTakeShowsThePriceButSpendsNothing) {
    CurrencyManager::SetBalance(100);
    Play(5, 0.2f);  // the first box is still moving up
    // Guards the setup: if the box had already arrived, the click below would succeed and the test
    // would check the wrong case.
    ASSERT_FALSE(Boosters().boxController->pickerCanBeUsed);
    Click(*hud->picker);
    // The label changes on the click although the pref stays 0. The level change below reads the
    // free use again and brings FREE back.
    EXPECT_EQ(hud->pickerPriceText->Text(), "30<sprite=0>");
    EXPECT_EQ(Prefs::GetInt(HelperController::kFreePickerKey), 0);
    EXPECT_EQ(Vibrations(), std::vector{HapticPreset::MediumImpact});
    Core::Game::OnLevelChange.Raise();
    EXPECT_EQ(hud->pickerPriceText->Text(), "FREE") << "the free use is still there";

    // One more second lets the box arrive. The first click then takes the free use and the second
    // pays 30, leaving 70 of the 100 coins.
    Run(1.0f);
    Click(*hud->picker);
    EXPECT_EQ(Prefs::GetInt(HelperController::kFreePickerKey), 1);
    Click(*hud->picker);
    EXPECT_EQ(CurrencyManager::Balance(), 100 - kPickerPrice);
}

TEST_F(Hud, TheChallengeAnnouncementOpensOnceAtLevelTenAndLeadsToTheList) {
    // Index 9 is level 10. The pref is written as soon as the announcement opens, so a restart
    // does not show it again even if the player ignored it.
    Play(9);
    EXPECT_TRUE(hud->challengeAnnouncement->ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(GameUI::kChallengeAnnouncementKey), 1);
    Click(*hud->goToChallengeButton);
    EXPECT_FALSE(hud->challengeAnnouncement->ActiveSelf());
    EXPECT_TRUE(hud->challengeUI->ActiveSelf());
    Click(*hud->closeChallengeButton);
    EXPECT_FALSE(hud->challengeUI->ActiveSelf());

    Core::Game::OnLevelChange.Raise();  // a restart of level 10
    EXPECT_FALSE(hud->challengeAnnouncement->ActiveSelf()) << "shown once";
    // The list stays reachable through its own button once the announcement is used up.
    Click(*hud->challengeButton);
    EXPECT_TRUE(hud->challengeUI->ActiveSelf());
}

TEST_F(Hud, TheTabsSwitchTheirPagesAndHighlightTheSelectedCaption) {
    Play(9);
    // Opened by a direct call; the single vibration expected below is the total for this call and
    // the tab click.
    hud->OpenChallengeUI();
    Click(*hud->legendaryLevels);
    EXPECT_TRUE(hud->legendaryTab->ActiveSelf());
    EXPECT_FALSE(hud->hardTab->ActiveSelf());
    // Compared exactly, so the channels are written as the same divisions by 255. Pages and
    // colours switch within the click, before any frame runs.
    EXPECT_EQ(hud->legendaryLevelText->Color(), glm::vec4(1.0f, 200.0f / 255, 45.0f / 255, 1.0f));
    EXPECT_EQ(hud->hardLevelText->Color(), glm::vec4(1.0f));
    EXPECT_EQ(Vibrations(), std::vector{HapticPreset::MediumImpact});
    // The scale and the background fade take time, and 0.4 s is enough for both to reach their end
    // values.
    Run(0.4f);
    EXPECT_FLOAT_EQ(hud->legendaryLevelText->GetTransform().LocalScale().x, 1.15f);
    EXPECT_FLOAT_EQ(hud->legendaryBackground->Color().a, 1.0f) << "the legendary background";

    // The way back must undo the first switch: the legendary caption returns from 1.15 to 1 and
    // the background fades from 1 to 0.
    Click(*hud->hardLevels);
    Run(0.4f);
    EXPECT_TRUE(hud->hardTab->ActiveSelf());
    EXPECT_FALSE(hud->legendaryTab->ActiveSelf());
    EXPECT_FLOAT_EQ(hud->legendaryLevelText->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(hud->hardLevelText->GetTransform().LocalScale().x, 1.15f);
    EXPECT_FLOAT_EQ(hud->legendaryBackground->Color().a, 0.0f);
}

}  // namespace
}  // namespace Trellis::UI
