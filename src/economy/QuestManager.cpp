/*
 * Ties the three static quest lists to the save system; the members themselves start empty, and
 * their three-entry defaults are given here.
 */
#include "economy/QuestManager.h"

#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<QuestManager> savedFields{
    Saved(QuestManager::QuestCompleted, "QuestCompleted", {std::vector<bool>{true, false, false}}),
    Saved(QuestManager::AchievementProgress, "AchievementProgress",
          {std::vector<float>{0.0f, 0.0f, 0.0f}}),
    Saved(QuestManager::QuestReward, "QuestReward", {std::vector<std::int32_t>{1, 1, 1}}),
};

}  // namespace
}  // namespace Trellis
