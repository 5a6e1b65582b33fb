// The coffee collection, its new-kind pop-up and the challenge list of the game scene drawn
// through the real renderer (offscreen driver), as a player sees them. The pictures land in
// build/<preset>/test-output/e2e; the checks are what the player must see on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/looks/CupIcons.h"
#include "game/meta/CoffeeCollectionManager.h"
#include "game/meta/NewCoffeeController.h"
#include "levels/LevelManager.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/UIText.h"
#include "support/DrawnGameScene.h"

namespace {

using Trellis::LevelManager;
using Trellis::Core::Game;

class CollectionScreens : public Testing::DrawnGameScene {
protected:
    // `up` is a share of the image height, positive towards the top because rows count downwards.
    // In an image 1000 high, 0.3 reads row 200 and -0.06 reads row 560.
    Platform::Color CentrePixel(const Platform::Image& image, float up = 0.0f) const {
        return image.PixelAt(
            image.width / 2,
            image.height / 2 - static_cast<int>(up * static_cast<float>(image.height)));
    }
};

TEST_F(CollectionScreens, TheGalleryShowsAReachedKindAndTheSilhouetteOfOneAhead) {
    // Levels count from 0 here, so this is level 10, one short of the level 11 that the hidden
    // kind asks for.
    PlayLevel(9);
    // The announcement leads to the challenge list, which has to be closed before the collection
    // button can be tapped.
    TapOn("UI/GameUI/ChallengeAnnouncement/Panel/Go");
    TapOn("UI/GameUI/ChallengeUI/Close");
    TapOn("UI/GameUI/Collection");
    auto& gallery = Brewline::CoffeeCollectionManager::Instance();
    // Seven steps lead to the last kind reached; the eighth, below, is the first one still ahead.
    for (int k = 0; k < 7; ++k) {
        gallery.NextCoffee();
    }
    Run(0.3f);
    const Platform::Image revealed = Screenshot("collection-revealed.png");
    EXPECT_EQ(TextOf("CoffeeCollectionManager/Gallery/Screen/NamePlate/Name"), "Iced Coffee");
    gallery.NextCoffee();
    Run(0.3f);
    const Platform::Image hidden = Screenshot("collection-hidden.png");
    EXPECT_EQ(TextOf("CoffeeCollectionManager/Gallery/Screen/NamePlate/Name"), "???");
    EXPECT_EQ(TextOf("CoffeeCollectionManager/Gallery/Screen/UnlockLevel"), "Unlocks at level 11");
    // The cup's body, below its ice and straw: the gallery stands before the camera as the
    // level framed it, so the model's size on screen follows the level.
    const Platform::Color kind = CentrePixel(revealed, -0.06f);
    // Read at the same spot as the revealed cup, so the two colours can be compared directly.
    const Platform::Color shade = CentrePixel(hidden, -0.06f);
    EXPECT_GT(kind.r, kind.b + 0.15f) << "the model in its colours: the iced coffee's brown";
    EXPECT_GT(kind.r + kind.g + kind.b, shade.r + shade.g + shade.b + 0.3f)
        << "lighter than a silhouette";
    EXPECT_LT(shade.r + shade.g + shade.b, 0.6f) << "a dark silhouette";
    const Platform::Color backdrop = CentrePixel(hidden, 0.3f);
    EXPECT_GT(backdrop.r, 0.9f) << "the gallery's light backdrop hides the board";
}

TEST_F(CollectionScreens, ThePopUpCelebratesTheNewKind) {
    PlayLevel(4);
    auto& gallery = Brewline::CoffeeCollectionManager::Instance();
    // Called directly, so the pop-up does not depend on the level bringing a new kind.
    gallery.newCoffeeController->NewCoffeeUnlocked("Frappe", Brewline::CupIcons::Find("Cup11"));
    // Long enough for the header to reach its full scale, which is checked below.
    Run(1.2f);
    const Platform::Image popUp = Screenshot("new-coffee-popup.png");
    // Four pixels from the left and bottom edges, a corner where the tint lies over the board.
    const Platform::Color tint = popUp.PixelAt(4, popUp.height - 4);
    EXPECT_GT(tint.b, tint.r + 0.2f) << "the blue tint over the board";
    EXPECT_EQ(Find("UI/NewCoffeePopup/Popup/Header").GetTransform().LocalScale(), glm::vec3(1.0f));
    // With the 1.2 s before, 4.4 s have passed, beyond the 4.1 s that the pop-up lasts.
    Run(3.2f);
    EXPECT_FALSE(Find("UI/NewCoffeePopup/Popup").ActiveSelf()) << "gone after 4.1 s";
}

TEST_F(CollectionScreens, TheChallengeListShowsBothTabs) {
    // This is level 13: the first hard card is open, the fourth is still locked, and the first
    // legendary card waits for level 20.
    PlayLevel(12);
    Trellis::CurrencyManager::Instance().Gain(120);
    TapOn("UI/GameUI/Challenges");
    Run(1.0f);
    const Platform::Image hard = Screenshot("challenges-hard.png");
    // Ends in a space, so a card's number can be added straight after it.
    const std::string card = "UI/GameUI/ChallengeUI/HardTab/HardCards/Card ";
    // The last argument shifts the sample away from the element's own position.
    const Platform::Color pay = PixelAt(hard, card + "1/Unlocked/Pay", {-25, 0});
    EXPECT_GT(pay.g, pay.r + 0.2f) << "the first card's green pay button";
    const Platform::Color locked = PixelAt(hard, card + "4", {-40, -20});
    // Grey is judged by red and blue lying within 0.12 of each other, whatever the brightness.
    EXPECT_NEAR(locked.r, locked.b, 0.12f) << "the grey of a locked card";
    TapOn("UI/GameUI/ChallengeUI/LegendaryLevels");
    Run(1.0f);
    const Platform::Image legendary = Screenshot("challenges-legendary.png");
    EXPECT_EQ(TextOf("UI/GameUI/ChallengeUI/LegendaryTab/LegendaryCards/Card 1/Locked/UnlockText"),
              "Unlocks at Level 20");
    const Platform::Color backdrop = PixelAt(legendary, "UI/GameUI/ChallengeUI", {0, 230});
    EXPECT_GT(backdrop.b, backdrop.g + 0.2f) << "the legendary tab's violet";
}

}  // namespace
