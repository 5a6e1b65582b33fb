/*
 * Registers the player's level progress for saving and gives the concrete managers their common
 * end-of-level, flag-array and live-level helpers. Completion and failure go on to Core::Game,
 * whose current state is read first to hold back repeats. The progress itself is static, so it
 * outlasts any one manager object.
 */
#include "levels/LevelManager.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "core/Game.h"
#include "platform/scene/SceneObject.h"
#include "save/ProgressRanks.h"
#include "save/SaveField.h"
#include "ui/UI.h"

namespace Trellis {
namespace {

using UI::GameStateEnum;

constexpr std::size_t kHardLevels = 100;
constexpr std::size_t kLegendaryLevels = 50;
// The lower limit of 0 matters because LevelIndex is cast to an unsigned size when a template is
// picked.
constexpr SaveLimits kCount{0, std::numeric_limits<std::int32_t>::max()};

const SaveFields<LevelManager> savedFields{
    Saved(LevelManager::LevelIndex, "LevelIndex", {0, kCount, ProgressRanks::Level}),
    Saved(LevelManager::CoffeeIndex, "CoffeeIndex", {0, kCount}),
    Saved(LevelManager::unlockedHardLevels, "unlockedHardLevels",
          {std::vector<std::int32_t>(kHardLevels), std::nullopt, ProgressRanks::ChallengesBought}),
    Saved(LevelManager::completedHardLevels, "completedHardLevels",
          {std::vector<std::int32_t>(kHardLevels), std::nullopt, ProgressRanks::ChallengesWon}),
    Saved(LevelManager::unlockedLegendaryLevels, "unlockedLegendaryLevels",
          {std::vector<std::int32_t>(kLegendaryLevels), std::nullopt,
           ProgressRanks::ChallengesBought}),
    Saved(
        LevelManager::completedLegendaryLevels, "completedLegendaryLevels",
        {std::vector<std::int32_t>(kLegendaryLevels), std::nullopt, ProgressRanks::ChallengesWon}),
};

}  // namespace

void LevelManager::LevelComplete() {
    // With a level-complete screen present, a repeated completion is still passed on.
    if (Core::Game::CurrentState() != GameStateEnum::LevelComplete ||
        UI::UI::HasLevelCompleteUI()) {
        Core::Game::LevelComplete();
    }
}

Level& LevelManager::LiveLevel(const Platform::Ref<Level>& level, std::string_view remedy) const {
    // The reference can go empty once its level is destroyed, so it is checked at each use.
    if (Level* live = level.Get()) {
        return *live;
    }
    throw std::logic_error(TypeName() + " on \"" + Object().Path() +
                           "\" has no current level: " + std::string(remedy));
}

void LevelManager::Mark(std::vector<std::int32_t>& flags, int index) {
    if (index < 0) {
        return;
    }
    const auto entry = static_cast<std::size_t>(index);
    // With 100 entries and index 120 the array grows to 121, entries 100 to 119 staying 0.
    if (entry >= flags.size()) {
        flags.resize(entry + 1);
    }
    flags[entry] = 1;
}

bool LevelManager::IsMarked(const std::vector<std::int32_t>& flags, int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() &&
           flags[static_cast<std::size_t>(index)] == 1;
}

void LevelManager::LevelFail() {
    if (Core::Game::CurrentState() != GameStateEnum::LevelFail) {
        Core::Game::LevelFail();
    }
}

}  // namespace Trellis
