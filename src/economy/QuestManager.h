#pragma once

#include <cstdint>
#include <vector>

#include "core/IInit.h"
#include "core/Singleton.h"

namespace Trellis {

/// Quests and achievements: their persisted state only; nothing completes a quest yet.
class QuestManager final : public Singleton<QuestManager>, public IInit {
public:
    /// Which quests are done. Persisted, default true, false, false.
    static inline std::vector<bool> QuestCompleted;
    /// Progress of each achievement. Persisted, default 0, 0, 0.
    static inline std::vector<float> AchievementProgress;
    /// Reward of each quest. Persisted, default 1, 1, 1.
    static inline std::vector<std::int32_t> QuestReward;

    /// Nothing to set up yet.
    void Init() override {}
};

}  // namespace Trellis
