#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/Game.h"
#include "game/BoxController.h"
#include "game/Coffee.h"
#include "game/CupHolderController.h"
#include "game/GameComponents.h"
#include "game/LevelController.h"
#include "levels/LevelManagerMulti.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/PlatformComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "support/DataFolder.h"

namespace {

using Brewline::Coffee;
using Brewline::CoffeeStates;
using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

const std::filesystem::path kSource = BREWLINE_SOURCE_DIR;
constexpr float kDt = 1.0f / 60.0f;

std::string ReadSource(const std::string& file) {
    std::ifstream in(kSource / file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped game scene over the shipped content, started headless as the game starts. Its
// level list then leads with a playable level of the shipped format (the shipped levels are
// placeholders still).
class PlayThrough : public ::testing::Test {
protected:
    PlayThrough() : library(kSource / "content") {
        Platform::RegisterPlatformComponents(library.Registry());
        Brewline::RegisterGameComponents(library.Registry());
    }

    void StartGame() {
        const auto& scenes = library.BuildScenes();
        const auto game = std::find(scenes.begin(), scenes.end(), "scenes/Game.json");
        ASSERT_NE(game, scenes.end());
        library.LoadScene(static_cast<int>(game - scenes.begin()));
        engine.Step(kDt);
        manager = &dynamic_cast<Trellis::LevelManagerMulti&>(LevelManager::Instance());
        AddMissingManagers();
    }

    // The cups play sounds and vibrations; until the game scene carries those managers, the
    // test brings them.
    void AddMissingManagers() {
        if (!engine.FindObjectOfType<Trellis::AudioManager>()) {
            engine.CreateObject("Audio").AddComponent<Trellis::AudioManager>();
        }
        if (!engine.FindObjectOfType<Trellis::HapticManager>()) {
            engine.CreateObject("Haptics").AddComponent<Trellis::HapticManager>();
        }
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) {
            engine.Step(kDt);
        }
    }

    template <typename Done>
    bool RunUntil(Done done, float limitSeconds) {
        for (float t = 0.0f; t < limitSeconds; t += kDt) {
            if (done()) {
                return true;
            }
            engine.Step(kDt);
        }
        return done();
    }

    [[nodiscard]] Platform::SceneObject& CurrentLevel() const {
        return manager->_currentLevel->Object();
    }

    // As a player would: waits for the cup to be free and a holder slot to be open, then taps
    // where the finger would land.
    void Tap(Coffee& cup) {
        const auto& holders =
            *CurrentLevel().Find("HolderRow")->GetComponent<Brewline::CupHolderController>();
        ASSERT_TRUE(RunUntil(
            [&] {
                return cup.coffeStage == CoffeeStates::CanMove &&
                       holders.GetFirstEmptyCupHolder() != nullptr;
            },
            5.0f))
            << cup.Object().Path() << " never became free";
        const glm::vec3 top = cup.GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
        ASSERT_NE(engine.GetSystem<Platform::PhysicsWorld>().TapAt(top), nullptr);
        ASSERT_EQ(cup.coffeStage, CoffeeStates::Moving) << cup.Object().Path();
    }

    ::Testing::DataFolder data;
    Platform::Engine engine;
    Platform::ContentLibrary library;
    Trellis::LevelManagerMulti* manager = nullptr;
};

TEST_F(PlayThrough, ScriptedTapsCompleteALevelAndContinueBuildsTheNext) {
    StartGame();
    ASSERT_EQ(Game::CurrentState(), GameStateEnum::Game);
    manager->_startingLevels.at(0) = library.ParseText(
        ReadSource("tests/game/boxline/CompletableLevel.json"), "levels/Completable.json");
    Game::Restart();  // builds the first starting level again: now the playable one
    // Past the navigation bake (0.25 s) and the first box's arrival (0.75 s).
    Run(1.0f);
    Platform::SceneObject& level = CurrentLevel();
    ASSERT_EQ(level.Name(), "Level");
    auto& counter = *level.GetComponent<Brewline::LevelController>();

    std::vector<Coffee*> cups;
    for (const auto& [row, column] :
         std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, 1}, {1, 1}, {1, 0}, {1, 2}}) {
        cups.push_back(
            level.Find("Board/Cell " + std::to_string(row) + " " + std::to_string(column) + "/Cup")
                ->GetComponent<Coffee>());
    }
    for (Coffee* cup : cups) {
        Tap(*cup);
    }
    ASSERT_TRUE(RunUntil([&] { return counter.coffeeCounter == 0; }, 15.0f));
    ASSERT_TRUE(RunUntil([] { return Game::CurrentState() == GameStateEnum::LevelComplete; },
                         Brewline::LevelController::kCompleteDelay + 0.1f));
    EXPECT_EQ(LevelManager::LevelIndex, 1);
    EXPECT_TRUE(std::filesystem::exists(Trellis::Save::SavePath()));

    Game::Continue();
    engine.Step(kDt);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(CurrentLevel().Name(), "Start 2");
    EXPECT_EQ(manager->Object().ChildCount(), 1U) << "the finished level is gone";
}

}  // namespace
