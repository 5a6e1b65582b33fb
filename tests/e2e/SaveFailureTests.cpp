// A save that fails is shown to the player and tried again; the level's reward reaches the disk
// once its last coin has landed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <variant>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "save/Save.h"
#include "save/SaveFile.h"
#include "support/FileSizeLimit.h"
#include "support/GameScene.h"
#include "support/OffscreenWindow.h"

namespace {

using Trellis::CurrencyManager;
using Trellis::Core::Game;

using SaveFailure = Testing::GameScene;

// The balance as a process started now would read it from the save file.
double SavedBalance() {
    Trellis::Save::FinishWrite();  // a level-end save may still be on its way to the disk
    const std::filesystem::path path = Trellis::Save::SavePath();
    for (const Trellis::SaveData& record :
         Trellis::SaveFile::Decode(Trellis::SaveFile::ReadAll(path), path)) {
        if (record.FieldInfo().QualifiedName().ends_with("CurrencyManager._balance")) {
            return std::get<double>(record.GetValue());
        }
    }
    ADD_FAILURE() << "no balance in the save";
    return -1.0;
}

TEST_F(SaveFailure, TheNoticeShowsOnScreenWhileSavesFailAndGoesWhenOneSucceeds) {
    auto& render = engine.GetSystem<Platform::RenderSystem>();
    ASSERT_NE(Testing::OpenOffscreenWindow(render), nullptr);
    LoadGameScene();
    TapOn("UI/MainMenuUI/TapToPlay");
    Platform::SceneObject& line = Find("UI/SaveNotice/Line");
    EXPECT_FALSE(line.ActiveInHierarchy());
    {
        const Testing::FileSizeLimit full(0);
        Game::LevelComplete();  // saves, written off the frame
        // Frames of a millisecond of game time, far from the reward's save moment: the notice
        // comes from the level-end write itself, collected once it has ended.
        for (int frame = 0; frame < 2000 && !line.ActiveInHierarchy(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.Step(0.001f);
        }
    }
    ASSERT_TRUE(line.ActiveInHierarchy());
    EXPECT_EQ(line.GetComponentInChildren<Platform::UIText>()->Text(),
              "Progress could not be saved: File too large");

    const Platform::Image image = Testing::SaveShot(render, "save-failed.png");
    ASSERT_GT(image.width, 0);
    // The band's red, at its left end where no letter is.
    const Platform::Color band = image.PixelAt(4, 20);
    EXPECT_GT(band.r, 0.45f);
    EXPECT_LT(band.g, 0.2f);

    Run(1.5f);  // the last coin lands: the next save moment, with room on the disk again
    Trellis::Save::FinishWrite();  // that save may still be on its way to the disk
    EXPECT_FALSE(line.ActiveInHierarchy());
    EXPECT_EQ(Trellis::Save::FailedSaves(), 1);
}

// Killed on the level-complete screen: before the last coin lands the disk has the balance of
// the level's end; after it, the balance with the whole reward.
TEST_F(SaveFailure, TheRewardIsOnDiskOnceTheLastCoinHasLanded) {
    LoadGameScene();
    TapOn("UI/MainMenuUI/TapToPlay");
    const double before = CurrencyManager::Balance();
    Game::LevelComplete();
    struct Moment {
        float seconds;  // since the screen was shown
        bool rewardSaved;
    };
    float elapsed = 0.0f;
    for (const Moment& m : {Moment{1.3f, false}, Moment{1.6f, true}}) {
        SCOPED_TRACE(m.seconds);
        Run(m.seconds - elapsed);
        elapsed = m.seconds;
        const double saved = SavedBalance();
        EXPECT_GE(saved, before);
        EXPECT_EQ(saved == CurrencyManager::Balance(), m.rewardSaved)
            << "saved " << saved << ", in play " << CurrencyManager::Balance();
    }
    EXPECT_GT(CurrencyManager::Balance(), before);
}

}  // namespace
