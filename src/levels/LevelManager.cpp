#include "levels/LevelManager.h"

#include "core/Game.h"
#include "save/SaveField.h"
#include "ui/UI.h"

namespace Trellis {
namespace {

using UI::GameStateEnum;

constexpr std::size_t kHardLevels = 100;
constexpr std::size_t kLegendaryLevels = 50;

const SaveFields<LevelManager> savedFields{
    Saved(LevelManager::LevelIndex, "LevelIndex", {0}),
    Saved(LevelManager::CoffeeIndex, "CoffeeIndex", {0}),
    Saved(LevelManager::unlockedHardLevels, "unlockedHardLevels",
          {std::vector<std::int32_t>(kHardLevels)}),
    Saved(LevelManager::completedHardLevels, "completedHardLevels",
          {std::vector<std::int32_t>(kHardLevels)}),
    Saved(LevelManager::unlockedLegendaryLevels, "unlockedLegendaryLevels",
          {std::vector<std::int32_t>(kLegendaryLevels)}),
    Saved(LevelManager::completedLegendaryLevels, "completedLegendaryLevels",
          {std::vector<std::int32_t>(kLegendaryLevels)}),
};

}  // namespace

void LevelManager::LevelComplete() {
    if (Core::Game::CurrentState() != GameStateEnum::LevelComplete ||
        UI::UI::HasLevelCompleteUI()) {
        Core::Game::LevelComplete();
    }
}

void LevelManager::LevelFail() {
    if (Core::Game::CurrentState() != GameStateEnum::LevelFail) {
        Core::Game::LevelFail();
    }
}

}  // namespace Trellis
