// The bot over the shipped levels, through the real game: every starting and loop level with taps
// alone, every challenge level with the boosters a player at its card's level can buy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "game/meta/ChallangeItem.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "levels/LevelManager.h"
#include "support/DataFolder.h"

namespace Brewline::Sim {
namespace {

using Trellis::LevelManager;

constexpr int kShippedChallenges = 12;

std::string Describe(const LevelResult& result) {
    const BoosterCount& used = result.boosters;
    return result.name + ": " + std::string(OutcomeName(result.outcome)) + " after " +
           std::to_string(result.taps) + " taps, boosters R" + std::to_string(used.rewinds) + " B" +
           std::to_string(used.bonusRows) + " P" + std::to_string(used.pickers);
}

// The LevelIndex from which the hard card of challenge `challenge` can be bought.
int UnlockIndexOf(GameSession& session, int challenge) {
    for (const ChallangeItem* card : session.Engine().FindObjectsOfType<ChallangeItem>(true)) {
        if (card->levelType == LevelTypes::Hard && card->levelId == challenge) {
            return card->unlockLevel - 1;
        }
    }
    ADD_FAILURE() << "no hard card plays challenge " << challenge;
    return 0;
}

class BotLevels : public ::testing::Test {
protected:
    ::Testing::DataFolder data;
};

TEST_F(BotLevels, TheBotCompletesEveryStartingAndLoopLevelWithTapsAlone) {
    GameSession session;
    for (int index = 0; index < session.ShippedLevelCount(); ++index) {
        BotPlayer bot;
        const LevelResult result = session.Play(index, bot);
        EXPECT_EQ(result.outcome, LevelOutcome::Completed) << Describe(result);
        EXPECT_EQ(result.boosters.Total(), 0) << Describe(result);
    }
}

// Each challenge is played where its card opens, with the coins of a player who has just bought
// the card and the free first uses left; one test for each, so that they run side by side.
class BotChallenge : public ::testing::TestWithParam<int> {
protected:
    ::Testing::DataFolder data;
};

TEST_P(BotChallenge, TheBotCompletesTheChallengeWithTheBoostersItCanBuy) {
    constexpr double kWallet = 200.0;
    GameSession session;
    ASSERT_EQ(session.ChallengeCount(), kShippedChallenges) << "the table below covers them all";
    const int challenge = GetParam();
    Trellis::CurrencyManager::SetBalance(kWallet);
    BotPlayer bot({}, BotPlayer::kDefaultTapInterval, BotPlayer::Boosters::Allowed);
    const LevelResult result =
        session.PlayChallenge(challenge, UnlockIndexOf(session, challenge), bot);
    EXPECT_EQ(result.outcome, LevelOutcome::Completed) << Describe(result);
    EXPECT_EQ(LevelManager::completedHardLevels.at(static_cast<std::size_t>(challenge)), 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, BotChallenge, ::testing::Range(0, kShippedChallenges),
                         [](const auto& each) { return "Hard" + std::to_string(each.param + 1); });

}  // namespace
}  // namespace Brewline::Sim
