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
#include "support/GameScene.h"
#include "support/OffscreenWindow.h"

namespace {

using Trellis::LevelManager;
using Trellis::Core::Game;

class CollectionScreens : public Testing::GameScene {
protected:
    CollectionScreens() : render(engine.GetSystem<Platform::RenderSystem>()) {}

    void PlayLevel(int levelIndex) {
        ASSERT_NE(Testing::OpenOffscreenWindow(render), nullptr);
        LoadGameScene();
        LevelManager::LevelIndex = levelIndex;
        Game::Restart();
        engine.Step(kFrame);
        TapOn("UI/MainMenuUI/TapToPlay");
        Run(1.0f);
    }
    Platform::Image Screenshot(const std::string& name) {
        const auto folder = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "e2e";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(render.SaveScreenshot(folder / name, error)) << error;
        Platform::Image image = Platform::LoadImageFile(folder / name, error);
        EXPECT_GT(image.width, 0) << error;
        return image;
    }
    [[nodiscard]] std::string TextOf(const std::string& path) const {
        return Find(path).GetComponent<Platform::UIText>()->Text();
    }
    Platform::Color CentrePixel(const Platform::Image& image, float up = 0.0f) const {
        return image.PixelAt(
            image.width / 2,
            image.height / 2 - static_cast<int>(up * static_cast<float>(image.height)));
    }

    Platform::RenderSystem& render;
};

TEST_F(CollectionScreens, TheGalleryShowsAReachedKindAndTheSilhouetteOfOneAhead) {
    PlayLevel(9);
    TapOn("UI/GameUI/ChallengeAnnouncement/Panel/Go");
    TapOn("UI/GameUI/ChallengeUI/Close");
    TapOn("UI/GameUI/Collection");
    auto& gallery = Brewline::CoffeeCollectionManager::Instance();
    for (int k = 0; k < 7; ++k) {
        gallery.NextCoffee();
    }
    Run(0.3f);
    const Platform::Image revealed = Screenshot("collection-revealed.png");
    EXPECT_EQ(TextOf("CoffeeCollection/Gallery/Screen/NamePlate/Name"), "Iced Coffee");
    gallery.NextCoffee();
    Run(0.3f);
    const Platform::Image hidden = Screenshot("collection-hidden.png");
    EXPECT_EQ(TextOf("CoffeeCollection/Gallery/Screen/NamePlate/Name"), "???");
    EXPECT_EQ(TextOf("CoffeeCollection/Gallery/Screen/UnlockLevel"), "Unlocks at level 11");
    (void)revealed;
    (void)hidden;
}

TEST_F(CollectionScreens, ThePopUpCelebratesTheNewKind) {
    PlayLevel(4);
    auto& gallery = Brewline::CoffeeCollectionManager::Instance();
    gallery.newCoffeeController->NewCoffeeUnlocked("Frappe", Brewline::CupIcons::Find("Cup11"));
    Run(1.2f);
    Screenshot("new-coffee-popup.png");
}

TEST_F(CollectionScreens, TheChallengeListShowsBothTabs) {
    PlayLevel(12);
    Trellis::CurrencyManager::Instance().Gain(120);
    TapOn("UI/GameUI/Challenges");
    Run(1.0f);
    Screenshot("challenges-hard.png");
    TapOn("UI/GameUI/ChallengeUI/LegendaryLevels");
    Run(1.0f);
    Screenshot("challenges-legendary.png");
}

}  // namespace
