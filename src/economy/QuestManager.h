#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"

namespace Trellis {

/// Quests and achievements. Today it holds their persisted state; the quests themselves arrive with
/// the progression services.
class QuestManager : public Singleton<QuestManager> {
public:
    /// Which quests are done. Persisted, default true, false, false.
    static inline std::vector<bool> QuestCompleted;
    /// Progress of each achievement. Persisted, default 0, 0, 0.
    static inline std::vector<float> AchievementProgress;
    /// Reward of each quest. Persisted, default 1, 1, 1.
    static inline std::vector<std::int32_t> QuestReward;
};

}  // namespace Trellis
