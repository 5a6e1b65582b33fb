#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/app/GameComponents.h"
#include "levels/LevelManagerMulti.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/TapRouter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"
#include "support/SceneSearch.h"
#include "support/Stepping.h"

namespace Testing {

/// The shipped content folder with the game's types, over a fresh engine and persistent data
/// folder: a whole-game test loads the real game scene as the game starts.
class GameScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameScene() : library(std::filesystem::path(BREWLINE_SOURCE_DIR) / "content") {
        Platform::RegisterPlatformComponents(library.Registry());
        Brewline::RegisterGameComponents(library.Registry());
    }

    /// Loads "scenes/Game.json" by its build index and runs its first frame.
    void LoadGameScene() {
        const auto& scenes = library.BuildScenes();
        const auto game = std::find(scenes.begin(), scenes.end(), "scenes/Game.json");
        ASSERT_NE(game, scenes.end());
        library.LoadScene(static_cast<int>(game - scenes.begin()));
        engine.Step(kFrame);
    }

    /// The name of the level the level manager built last ("" when none).
    [[nodiscard]] static std::string CurrentLevelName() {
        const auto& manager =
            dynamic_cast<const Trellis::LevelManagerMulti&>(Trellis::LevelManager::Instance());
        return manager._currentLevel ? manager._currentLevel->Object().Name() : "";
    }

    /// The scene object at `path` (from a root of the loaded scenes); fails the test if none.
    [[nodiscard]] Platform::SceneObject& Find(const std::string& path) const {
        if (Platform::SceneObject* found = FindInLoadedScenes(engine, path)) {
            return *found;
        }
        ADD_FAILURE() << "no object " << path;
        throw std::runtime_error("no object " + path);
    }

    /// A press and a release at a screen point (Screen's pixels), then one frame.
    void Tap(glm::vec2 point) {
        auto& pointer = engine.GetSystem<Platform::TapRouter>();
        pointer.PointerDown(point);
        pointer.PointerUp(point);
        engine.Step(kFrame);
    }
    /// Taps the centre of the object at `path` as it stands on screen.
    void TapOn(const std::string& path) { Tap(glm::vec2(Find(path).GetTransform().Position())); }

    /// Which of the four screens are up: MainMenuUI, GameUI, LevelCompleteUI, LevelFailUI.
    [[nodiscard]] std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const char* screen : {"MainMenuUI", "GameUI", "LevelCompleteUI", "LevelFailUI"}) {
            shown.push_back(Find(std::string("UI/") + screen).ActiveSelf());
        }
        return shown;
    }

    /// Steps frames until `done()` holds, for at most `limitSeconds`; whether it came to hold.
    template <typename Done>
    bool RunUntil(Done done, float limitSeconds) {
        return StepUntil(engine, kFrame, done, limitSeconds);
    }

    /// Steps whole frames for `seconds` of game time.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            engine.Step(kFrame);
        }
    }

    DataFolder data;
    Platform::Engine engine;
    Platform::ContentLibrary library;
};

}  // namespace Testing
