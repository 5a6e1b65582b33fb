#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/IInit.h"
#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/base/Ref.h"

namespace Trellis {

class Level;

/// Decides which level the player plays, builds it under its own scene object, and keeps the
/// player's level progress. Every concrete manager registers as the LevelManager instance.
class LevelManager : public Singleton<LevelManager>, public IInit {
public:
    // Persisted progress (see the registration in LevelManager.cpp for the defaults).
    /// Zero-based index of the current normal level: the number of normal levels completed.
    static inline std::int32_t LevelIndex = 0;
    /// Number of new coffee kinds announced to the player so far.
    static inline std::int32_t CoffeeIndex = 0;
    /// 1 where challenge level i was bought (100 entries by default).
    static inline std::vector<std::int32_t> unlockedHardLevels;
    /// 1 where challenge level i was completed (100 entries by default).
    static inline std::vector<std::int32_t> completedHardLevels;
    /// 1 where legendary level i was bought (50 entries by default).
    static inline std::vector<std::int32_t> unlockedLegendaryLevels;
    /// 1 where legendary level i was completed (50 entries by default).
    static inline std::vector<std::int32_t> completedLegendaryLevels;

    /// The level being built or played is a challenge level (set by the challenge list, cleared
    /// by the level-complete screen). Not persisted.
    bool isHardLevel = false;
    /// Index of that challenge level.
    int hardLevelIndex = 0;
    /// Its coin reward.
    int hardLevelReward = 0;
    /// With isHardLevel: the challenge came from the legendary list, so its win is recorded in
    /// completedLegendaryLevels rather than completedHardLevels. Not persisted.
    bool isLegendaryLevel = false;

    /// Raised with every level just built and configured, restarts included.
    Platform::Event<Level&> OnLevelBuild;
    /// Declared for level code; nothing raises it.
    Platform::Event<Level&> OnLevelActivate;
    /// Declared for level code; nothing raises it.
    Platform::Event<> OnLevelChange;

    void Init() override = 0;
    /// Creates and configures the current level and raises OnLevelBuild. Default: nothing.
    virtual void Build() {}
    /// Completes through Game::LevelComplete, unless the state is LevelComplete already and the
    /// UI has no level-complete screen.
    virtual void LevelComplete();
    /// Fails through Game::LevelFail, unless the state is LevelFail already.
    virtual void LevelFail();
    /// Activates the current level.
    virtual void Activate() = 0;
    /// Unloads the current level and builds the one LevelIndex now selects.
    virtual void NextLevel() = 0;
    /// Unloads the current level and builds it again.
    virtual void RestartLevel() = 0;
    /// How many challenge levels this manager can build (hardLevelIndex below it). Default: 0.
    [[nodiscard]] virtual std::size_t HardLevelCount() const { return 0; }

    /// Sets entry `index` of one of the per-list arrays above to 1. An array loaded shorter than
    /// `index` + 1 grows (with 0 entries) instead of throwing, so a win is never lost; a
    /// negative index changes nothing.
    static void Mark(std::vector<std::int32_t>& flags, int index);
    /// Entry `index` is 1; false outside the array.
    [[nodiscard]] static bool IsMarked(const std::vector<std::int32_t>& flags, int index);

protected:
    /// The level `level` refers to. Throws std::logic_error naming this manager and `remedy`
    /// when there is none.
    [[nodiscard]] Level& LiveLevel(const Platform::Ref<Level>& level,
                                   std::string_view remedy) const;
};

}  // namespace Trellis
