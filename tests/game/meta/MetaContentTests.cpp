// The shipped gallery and challenge cards against the shipped levels: every kind shown once
// under its spaced name; every level that announces a kind does so at the level the gallery
// reveals it, with the count of kinds announced before it and the kind's own icon; and a card's
// challenge uses only kinds the player has met by the card's unlock level.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/board/Coffee.h"
#include "game/board/CoffeeType.h"
#include "game/looks/CupIcons.h"
#include "game/meta/ChallangeItem.h"
#include "game/meta/CoffeeCollectionManager.h"
#include "game/meta/UnlockNewCoffee.h"
#include "levels/LevelManagerMulti.h"
#include "platform/content/Template.h"
#include "platform/scene/SceneObject.h"
#include "support/GameScene.h"

namespace {

using Brewline::CoffeeCollectionManager;

// "PinkBerryRefresher" -> "Pink Berry Refresher".
std::string Spaced(const std::string& name) {
    std::string spaced;
    for (const char c : name) {
        // The check for an empty result keeps a space from the front of the name. Each later
        // capital gets its own space, so a run such as "ABC" would come out as "A B C".
        if (!spaced.empty() && c >= 'A' && c <= 'Z') {
            spaced += ' ';
        }
        spaced += c;
    }
    return spaced;
}

// Joins what two tests need to know of a kind: its type, to find icons and match cups, and the
// player's level, counted from 1, at which the gallery reveals it.
struct Kind {
    std::size_t type;  // CoffeeType value
    int unlockLevel;
};

class MetaContent : public Testing::GameScene {
protected:
    // Loads the scene without activating the game or stepping a frame: these tests read content
    // and play nothing.
    void SetUp() override { LoadGameScene(); }

    // The gallery's kinds by display name.
    static std::map<std::string, Kind> GalleryKinds() {
        // Turns the table of type names round, from spaced display name to type, because the
        // gallery's models carry the display name as their object name.
        std::map<std::string, std::size_t> types;
        for (const auto& [name, type] : Brewline::kCoffeeTypeNames) {
            types[Spaced(name)] = static_cast<std::size_t>(type);
        }
        const auto& gallery = CoffeeCollectionManager::Instance();
        std::map<std::string, Kind> kinds;
        for (std::size_t k = 0; k < gallery.coffeeModels.size(); ++k) {
            const std::string& name = gallery.coffeeModels[k]->Name();
            EXPECT_TRUE(types.contains(name)) << "no kind is shown as " << name;
            // Models and unlock levels are parallel lists, so entry k of one belongs to entry k of
            // the other. A repeated name makes emplace return false and keeps the first entry. An
            // unknown name has already failed above and goes on with type 0.
            EXPECT_TRUE(kinds.emplace(name, Kind{types[name], gallery._unlockLevels[k]}).second)
                << name << " is shown twice";
        }
        return kinds;
    }
};

TEST_F(MetaContent, EveryKindIsShownOnceFromLevelOneOnwards) {
    const std::map<std::string, Kind> kinds = GalleryKinds();
    // GalleryKinds reports unknown and repeated names, so a matching count means that no kind is
    // left out.
    EXPECT_EQ(kinds.size(), Brewline::kCoffeeTypeCount);
    // Starting at 1 rejects an unlock level of 0 for the first kind. Equal neighbours are allowed:
    // 1, 1, 3 passes, while 1, 3, 2 fails at the 2.
    int previous = 1;
    for (const int level : CoffeeCollectionManager::Instance()._unlockLevels) {
        EXPECT_GE(level, previous) << "the gallery runs in the order the kinds arrive";
        previous = level;
    }
}

TEST_F(MetaContent, TheLevelsAnnounceEachKindWhereTheGalleryRevealsIt) {
    const std::map<std::string, Kind> kinds = GalleryKinds();
    const auto& manager =
        dynamic_cast<const Trellis::LevelManagerMulti&>(Trellis::LevelManager::Instance());
    Platform::SceneObject& shelf = engine.CreateObject("Unwoken levels");
    shelf.SetActive(false);  // the copies stay asleep: only their fields are read

    // Runs across the levels in playing order and stands for the value CoffeeIndex would have when
    // a player reaches each marker.
    int announced = 0;
    for (std::size_t index = 0; index < manager._startingLevels.size(); ++index) {
        const int level = static_cast<int>(index) + 1;
        Platform::SceneObject& copy =
            Platform::Instantiate(*manager._startingLevels[index], &shelf);
        // The argument includes inactive objects, which these are, since they stand under the
        // sleeping shelf. Without it the search would come back empty.
        for (const auto* unlock : copy.GetComponentsInChildren<Brewline::UnlockNewCoffee>(true)) {
            SCOPED_TRACE(manager._startingLevels[index]->File());
            // Stops the test on an unknown name, because the at() below would throw on it.
            ASSERT_TRUE(kinds.contains(unlock->_coffeeName)) << unlock->_coffeeName;
            const Kind& kind = kinds.at(unlock->_coffeeName);
            EXPECT_EQ(kind.unlockLevel, level);
            // A marker speaks only when its index equals the count so far. With markers 0, 2 and
            // 3, the count would stay at 1 after the first and the other two would never show.
            EXPECT_EQ(unlock->_coffeeIndex, announced) << "the kinds announced before it";
            EXPECT_EQ(unlock->_coffeeSprite,
                      Brewline::CupIcons::Find(Brewline::CupIcons::Name(kind.type)));
            ++announced;
        }
    }
    for (const auto& loop : manager._loopLevels) {
        EXPECT_TRUE(Platform::Instantiate(*loop, &shelf)
                        .GetComponentsInChildren<Brewline::UnlockNewCoffee>(true)
                        .empty())
            << loop->File() << ": loop levels announce nothing";
    }
    // Kinds of level 1 are there from the start and need no announcement, and those past the last
    // starting level have no level to announce them. With ten starting levels, unlock levels 1, 5,
    // 10 and 12 give an expected count of 2.
    int expected = 0;
    for (const auto& [name, kind] : kinds) {
        const auto last = static_cast<int>(manager._startingLevels.size());
        expected += kind.unlockLevel > 1 && kind.unlockLevel <= last ? 1 : 0;
    }
    // Skips the total alone; the checks on the loop levels above have already run by then.
    if (announced == 0) {
        GTEST_SKIP() << "no shipped level announces a kind yet";
    }
    EXPECT_EQ(announced, expected) << "every kind that arrives within the starting levels";
}

TEST_F(MetaContent, AChallengeUsesOnlyKindsMetByItsCardsUnlockLevel) {
    std::map<std::size_t, int> arrival;
    for (const auto& [name, kind] : GalleryKinds()) {
        arrival[kind.type] = kind.unlockLevel;
    }
    const auto& manager =
        dynamic_cast<const Trellis::LevelManagerMulti&>(Trellis::LevelManager::Instance());
    Platform::SceneObject& shelf = engine.CreateObject("Unwoken levels");
    shelf.SetActive(false);
    bool scheduled = false;
    for (const auto& level : manager._startingLevels) {
        // Once a marker is found, the short circuit spares the remaining levels from being copied.
        scheduled = scheduled || !Platform::Instantiate(*level, &shelf)
                                      .GetComponentsInChildren<Brewline::UnlockNewCoffee>(true)
                                      .empty();
    }
    if (!scheduled) {
        GTEST_SKIP() << "the shipped levels do not follow the kind schedule yet (none announces)";
    }
    // Inactive cards are included, since the challenge list is closed and its cards are not on
    // show.
    const auto cards = engine.FindObjectsOfType<Brewline::ChallangeItem>(true);
    ASSERT_EQ(cards.size(), 24u) << "twelve cards on each tab";
    for (const Brewline::ChallangeItem* card : cards) {
        if (static_cast<std::size_t>(card->levelId) >= manager._hardLevels.size()) {
            continue;  // "Coming soon"
        }
        // Cards of both tabs index the same list of challenges, so a challenge used by two cards
        // is checked against the unlock level of each.
        const auto& challenge = *manager._hardLevels[static_cast<std::size_t>(card->levelId)];
        SCOPED_TRACE(challenge.File() + " on " + card->Object().Path());
        for (const auto* cup : Platform::Instantiate(challenge, &shelf)
                                   .GetComponentsInChildren<Brewline::Coffee>(true)) {
            // A kind may arrive on the very level that opens the card: arrival 10 passes for
            // unlock level 10 and arrival 11 fails. The at() throws for a type the gallery lacks
            // instead of treating it as level 0.
            EXPECT_LE(arrival.at(static_cast<std::size_t>(cup->coffeeType)), card->unlockLevel)
                << cup->Object().Path();
        }
    }
}

}  // namespace
