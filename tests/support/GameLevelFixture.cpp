/*
 * Builds one engine with the sound, vibration and level services that a level expects, then lets a
 * test instantiate a level, look up its parts, tap them and step time. The constructor registers
 * component types before anything is parsed, and BuildLevel relies on that. Taps and frames are
 * separate: TapOn steps no frame, so a test calls Run or RunUntil to let time pass afterwards.
 */
#include "support/GameLevelFixture.h"

#include <stdexcept>

#include "core/Game.h"
#include "game/app/GameComponents.h"
#include "game/board/Coffee.h"
#include "game/holders/CupHolderController.h"
#include "levels/LevelManagerSingle.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/Template.h"
#include "platform/input/TapRouter.h"
#include "platform/scene/SceneObject.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "support/SourceFile.h"

namespace Brewline::Testing {

GameLevelFixture::GameLevelFixture()
    : library(std::filesystem::path(BREWLINE_SOURCE_DIR) / "content") {
    Platform::RegisterPlatformComponents(library.Registry());
    RegisterGameComponents(library.Registry());
    Platform::SceneObject& services = engine.CreateObject("Services");
    services.AddComponent<Trellis::AudioManager>();
    services.AddComponent<Trellis::HapticManager>();
    // Level ends report through the level manager; the tests build their levels themselves.
    services.AddComponent<Trellis::LevelManagerSingle>();
    // Static, so it outlives a single test; setting it here keeps an earlier test's value from
    // leaking in.
    Trellis::HapticManager::HapticEnabled = true;
    haptics = &Platform::Haptics::Record();
    Trellis::Core::Game::SetCurrentState(Trellis::UI::GameStateEnum::Game);
}

// Reads from the source tree, not through the library's content root, and passes the path along
// with the text.
Platform::SceneObject& GameLevelFixture::BuildLevel(const std::string& file) {
    auto level = library.ParseText(::Testing::ReadSourceFile(file), file);
    return Platform::Instantiate(*level);
}

void GameLevelFixture::Run(float seconds) {
    // Run(0.04f) steps three frames, at t = 0, 0.0167 and 0.0333; zero or negative seconds step
    // none.
    for (float t = 0.0f; t < seconds; t += kDt) {
        engine.Step(kDt);
    }
}

Coffee& GameLevelFixture::CupAt(const Platform::SceneObject& level, int row, int column) {
    const std::string path =
        "Board/Cell " + std::to_string(row) + " " + std::to_string(column) + "/Cup";
    Platform::SceneObject* cup = level.Find(path);
    // A missing object and one without a Coffee both end in the throw, so the reference returned
    // always refers to a real component.
    if (!cup || !cup->GetComponent<Coffee>()) {
        throw std::runtime_error("no cup at " + level.Path() + "/" + path);
    }
    return *cup->GetComponent<Coffee>();
}

CupHolderController& GameLevelFixture::HolderRowOf(const Platform::SceneObject& level) {
    Platform::SceneObject* row = level.Find("HolderRow");
    if (!row || !row->GetComponent<CupHolderController>()) {
        throw std::runtime_error("no holder row under " + level.Path());
    }
    return *row->GetComponent<CupHolderController>();
}

bool GameLevelFixture::TapOn(const Platform::SceneObject& object) {
    // Aims half a unit above the object's origin.
    const glm::vec3 top = object.GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
    return engine.GetSystem<Platform::TapRouter>().TapAt(top) != nullptr;
}

}  // namespace Brewline::Testing
