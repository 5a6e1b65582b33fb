#pragma once

namespace Trellis::ProgressRanks {

// The SaveAttribute::ProgressRank of every field that measures the player's progress, together
// so that their order reads as a whole: the level reached decides, then the stage inside it,
// then the challenge levels won, then those bought, then the coins.
inline constexpr int Level = 1;             // LevelManager::LevelIndex
inline constexpr int Stage = 2;             // MultiStageLevel::StageIndex
inline constexpr int ChallengesWon = 3;     // LevelManager::completed...Levels
inline constexpr int ChallengesBought = 4;  // LevelManager::unlocked...Levels
inline constexpr int Coins = 5;             // CurrencyManager::_balance

}  // namespace Trellis::ProgressRanks
