// The coffee collection in the shipped game scene: browsing the gallery, what a kind shows at
// the player's level, game time held while it is open, and the new-kind pop-up of a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Game.h"
#include "game/meta/CoffeeCollectionManager.h"
#include "game/meta/NewCoffeeController.h"
#include "game/meta/UnlockNewCoffee.h"
#include "levels/LevelManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UIText.h"
#include "support/GameScene.h"

namespace {

using Brewline::CoffeeCollectionManager;
using Trellis::LevelManager;
using Trellis::Core::Game;

// Ends in a slash, so TextOf and Shown can append the path of a part as it stands.
constexpr const char* kScreen = "CoffeeCollectionManager/Gallery/Screen/";

// Kinds are addressed by their index in coffeeModels, from 0 to 16, and the gallery starts on kind
// 0. Game time runs at normal speed until a test opens the collection.
class CoffeeCollection : public Testing::GameScene {
protected:
    void SetUp() override {
        LoadGameScene();
        Game::Activate();
        engine.Step(kFrame);
    }
    static CoffeeCollectionManager& Gallery() { return CoffeeCollectionManager::Instance(); }
    [[nodiscard]] std::string TextOf(const std::string& part) const {
        return Find(kScreen + part).GetComponent<Platform::UIText>()->Text();
    }
    [[nodiscard]] bool Shown(const std::string& part) const {
        return Find(kScreen + part).ActiveSelf();
    }
    // Browsing must leave exactly one model active. Checking the selected index alone would miss a
    // former model that was never hidden.
    static int ActiveModels() {
        const auto& models = Gallery().coffeeModels;
        return static_cast<int>(std::ranges::count_if(
            models, [](const Platform::SceneObject* model) { return model->ActiveSelf(); }));
    }
    // A level-introduction marker on the level standing now, as a level template carries it.
    static void MarkLevel(int coffeeIndex) {
        const auto& manager =
            dynamic_cast<const Trellis::LevelManagerMulti&>(LevelManager::Instance());
        // The marker hangs on the level object itself, so a test has to add it again after each
        // Game::Restart. Its fields are filled after AddComponent, which is why callers mark the
        // level first and step a frame afterwards.
        auto& marker = manager._currentLevel->Object().CreateChild("UnlockNewCoffee");
        auto& unlock = marker.AddComponent<Brewline::UnlockNewCoffee>();
        unlock._coffeeIndex = coffeeIndex;
        unlock._coffeeName = "Frappe";
    }
    [[nodiscard]] bool PopUpShown() const { return Find("UI/NewCoffeePopup/Popup").ActiveSelf(); }
};

TEST_F(CoffeeCollection, BrowsingStopsAtBothEndsWithOneKindShown) {
    const int last = static_cast<int>(Gallery().coffeeModels.size()) - 1;
    ASSERT_EQ(last, 16) << "every kind of the game";
    EXPECT_FALSE(Shown("Previous"));
    Gallery().PreviousCoffee();
    EXPECT_EQ(Gallery().currentSelectedCoffee, 0);

    // Sixteen steps lead from kind 0 to kind 16. One more NextCoffee below must neither run past
    // the end nor wrap round to 0.
    for (int k = 0; k < last; ++k) {
        Gallery().NextCoffee();
    }
    EXPECT_EQ(Gallery().currentSelectedCoffee, last);
    EXPECT_FALSE(Shown("Next"));
    EXPECT_TRUE(Shown("Previous"));
    Gallery().NextCoffee();
    EXPECT_EQ(Gallery().currentSelectedCoffee, last);
    EXPECT_TRUE(Gallery().coffeeModels[16]->ActiveSelf());
    EXPECT_EQ(ActiveModels(), 1);

    Gallery().PreviousCoffee();
    EXPECT_EQ(Gallery().currentSelectedCoffee, last - 1);
    EXPECT_TRUE(Shown("Next"));
    EXPECT_EQ(ActiveModels(), 1);
}

// Iced Coffee comes at level 10: revealed from that level number on, a silhouette before.
TEST_F(CoffeeCollection, AKindIsRevealedFromItsUnlockLevel) {
    struct Case {
        int levelIndex;
        bool revealed;
        const char* name;
        const char* hint;
    };
    // The cases are one level short, exactly on the unlock level and well past it. Index 9 is
    // level 10, so the comparison must include equality.
    for (const Case& c : {Case{8, false, "???", "Unlocks at level 10"},
                          Case{9, true, "Iced Coffee", ""}, Case{20, true, "Iced Coffee", ""}}) {
        SCOPED_TRACE(c.levelIndex);
        LevelManager::LevelIndex = c.levelIndex;
        // Starting from kind 8 and stepping back to 7 takes the gallery through its own browsing
        // code, so the kind is drawn anew for the level index just set. Resetting to 8 makes every
        // case take the same step.
        Gallery().currentSelectedCoffee = 8;
        Gallery().PreviousCoffee();
        const Platform::SceneObject& model = *Gallery().coffeeModels[7];
        EXPECT_EQ(model.Child(0).ActiveSelf(), c.revealed);
        EXPECT_EQ(model.Child(1).ActiveSelf(), !c.revealed);
        EXPECT_EQ(TextOf("NamePlate/Name"), c.name);
        EXPECT_EQ(TextOf("UnlockLevel"), c.hint);
    }
}

TEST_F(CoffeeCollection, OpeningHoldsGameTimeWhileTheBrowsePunchPlays) {
    LevelManager::CoffeeIndex = 2;
    // Fetched while the HUD is still shown; the same reference then tells that opening hides it
    // and closing brings it back.
    Platform::SceneObject& hud = Find("UI/GameUI");
    Gallery().OpenCoffeeCollection();
    EXPECT_EQ(Platform::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Find("CoffeeCollectionManager/Gallery").ActiveSelf());
    EXPECT_FALSE(hud.ActiveSelf());
    EXPECT_EQ(TextOf("Income"), "Total Bonus Income: %20");

    const double gameTime = Platform::Time::Now();
    Gallery().NextCoffee();
    // Read before any frame has run, so this is the scale at rest, the value the punch must return
    // to.
    const glm::vec3 rest = Gallery().coffeeModels[1]->GetTransform().LocalScale();
    // The first wait lands inside the punch and the second, 0.25 in total, after its end. With a
    // time scale of 0, an animation on game time would not move at all.
    Run(0.05f);
    EXPECT_NE(Gallery().coffeeModels[1]->GetTransform().LocalScale(), rest)
        << "the punch runs on real time";
    Run(0.2f);
    EXPECT_EQ(Gallery().coffeeModels[1]->GetTransform().LocalScale(), rest);
    EXPECT_EQ(Platform::Time::Now(), gameTime) << "game time stood still";

    TapOn(std::string(kScreen) + "Close");
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Find("CoffeeCollectionManager/Gallery").ActiveSelf());
    EXPECT_TRUE(hud.ActiveSelf());
    // NextCoffee moved the selection from 0 to 1 earlier; closing and opening again must not send
    // it back to the first kind.
    Gallery().OpenCoffeeCollection();
    EXPECT_EQ(Gallery().currentSelectedCoffee, 1) << "the kind shown stays";
}

TEST_F(CoffeeCollection, ALevelAnnouncesItsKindOnceAtTheMatchingCount) {
    // A marker announces its kind when its index equals LevelManager::CoffeeIndex. Here 1 meets a
    // count of 0, so neither the pop-up nor the count may change.
    MarkLevel(1);
    engine.Step(kFrame);
    EXPECT_FALSE(PopUpShown()) << "CoffeeIndex 0 is not this marker's count";
    EXPECT_EQ(LevelManager::CoffeeIndex, 0);

    Game::Restart();
    Game::Activate();
    MarkLevel(0);
    engine.Step(kFrame);
    EXPECT_TRUE(PopUpShown());
    EXPECT_EQ(LevelManager::CoffeeIndex, 1) << "counted as the pop-up starts";
    EXPECT_EQ(Find("UI/NewCoffeePopup/Popup/Name").GetComponent<Platform::UIText>()->Text(),
              "Frappe");
    // The two waits bracket the end of the pop-up: still there after about 3.9 seconds, gone by
    // about 4.2. A change to the length of its animation has to move both numbers.
    Run(3.9f);
    EXPECT_TRUE(PopUpShown()) << "the icon is still flying to the collection button";
    Run(0.3f);
    EXPECT_FALSE(PopUpShown());

    Game::Restart();
    Game::Activate();
    // The same marker as before, but the count is now 1, so its index of 0 no longer matches. That
    // mismatch is what keeps a replayed level quiet.
    MarkLevel(0);
    Run(0.5f);
    EXPECT_FALSE(PopUpShown()) << "a restart of the introducing level shows nothing";
    EXPECT_EQ(LevelManager::CoffeeIndex, 1);
}

}  // namespace
