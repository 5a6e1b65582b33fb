#include "support/GameLevelFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/Game.h"
#include "game/app/GameComponents.h"
#include "levels/LevelManagerSingle.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/Template.h"
#include "platform/input/TapRouter.h"
#include "platform/scene/SceneObject.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"

namespace Brewline::Testing {
namespace {

std::string ReadSourceFile(const std::string& file) {
    std::ifstream in(std::filesystem::path(BREWLINE_SOURCE_DIR) / file);
    if (!in) {
        throw std::runtime_error("cannot read test file " + file);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

GameLevelFixture::GameLevelFixture()
    : library(std::filesystem::path(BREWLINE_SOURCE_DIR) / "content") {
    Platform::RegisterPlatformComponents(library.Registry());
    RegisterGameComponents(library.Registry());
    Platform::SceneObject& services = engine.CreateObject("Services");
    services.AddComponent<Trellis::AudioManager>();
    services.AddComponent<Trellis::HapticManager>();
    // Level ends report through the level manager; the tests build their levels themselves.
    services.AddComponent<Trellis::LevelManagerSingle>();
    Trellis::HapticManager::HapticEnabled = true;
    haptics = &Platform::Haptics::Record();
    Trellis::Core::Game::SetCurrentState(Trellis::UI::GameStateEnum::Game);
}

Platform::SceneObject& GameLevelFixture::BuildLevel(const std::string& file) {
    auto level = library.ParseText(ReadSourceFile(file), file);
    return Platform::Instantiate(*level);
}

void GameLevelFixture::Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kDt) {
        engine.Step(kDt);
    }
}

bool GameLevelFixture::TapOn(const Platform::SceneObject& object) {
    const glm::vec3 top = object.GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
    return engine.GetSystem<Platform::TapRouter>().TapAt(top) != nullptr;
}

}  // namespace Brewline::Testing
