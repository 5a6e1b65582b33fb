#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "core/Game.h"
#include "levels/LevelManager.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIText.h"
#include "support/GameScene.h"
#include "support/OffscreenWindow.h"

namespace Testing {

/// The game scene drawn through the real renderer into an offscreen window, for tests that
/// look at what the player sees. Pictures land in build/<preset>/test-output/e2e.
class DrawnGameScene : public GameScene {
protected:
    DrawnGameScene() : render(engine.GetSystem<Platform::RenderSystem>()) {}

    /// The game as it starts, moved on to the level of `levelIndex`, played for a second.
    void PlayLevel(int levelIndex) {
        ASSERT_NE(OpenOffscreenWindow(render), nullptr);
        LoadGameScene();
        Trellis::LevelManager::LevelIndex = levelIndex;
        Trellis::Core::Game::Restart();
        engine.Step(kFrame);
        TapOn("UI/MainMenuUI/TapToPlay");
        Run(1.0f);
    }
    /// Writes the frame drawn last as `name` and reads it back.
    Platform::Image Screenshot(const std::string& name) {
        const auto folder = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "e2e";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(render.SaveScreenshot(folder / name, error)) << error;
        Platform::Image image = Platform::LoadImageFile(folder / name, error);
        EXPECT_GT(image.width, 0) << error;
        return image;
    }
    /// The pixel at the centre of the object at `path` as it stands on screen, moved by
    /// `offset` screen pixels (up and right).
    Platform::Color PixelAt(const Platform::Image& image, const std::string& path,
                            glm::vec2 offset = {}) const {
        const glm::vec3 at = Find(path).GetTransform().Position();
        return image.PixelAt(static_cast<int>(at.x + offset.x),
                             image.height - 1 - static_cast<int>(at.y + offset.y));
    }
    [[nodiscard]] std::string TextOf(const std::string& path) const {
        return Find(path).GetComponent<Platform::UIText>()->Text();
    }

    Platform::RenderSystem& render;
};

}  // namespace Testing
