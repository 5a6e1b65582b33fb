// The bot over the shipped levels, through the real game: every starting and loop level with taps
// alone, every challenge level with the boosters a player at its card's level can buy.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "game/meta/ChallangeItem.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "support/DataFolder.h"

namespace Brewline::Sim {
namespace {

std::string Describe(const LevelResult& result) {
    const BoosterCount& used = result.boosters;
    return result.name + ": " + std::string(OutcomeName(result.outcome)) + " after " +
           std::to_string(result.taps) + " taps, boosters R" + std::to_string(used.rewinds) +
           " B" + std::to_string(used.bonusRows) + " P" + std::to_string(used.pickers);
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
// the card; the free first uses go to the first challenges that want them.
TEST_F(BotLevels, TheBotCompletesEveryChallengeLevelWithTheBoostersItCanBuy) {
    constexpr double kWallet = 200.0;
    GameSession session;
    ASSERT_GE(session.ChallengeCount(), 12);
    for (int challenge = 0; challenge < session.ChallengeCount(); ++challenge) {
        Trellis::CurrencyManager::SetBalance(kWallet);
        BotPlayer bot({}, BotPlayer::kDefaultTapInterval, BotPlayer::Boosters::Allowed);
        const LevelResult result =
            session.PlayChallenge(challenge, UnlockIndexOf(session, challenge), bot);
        EXPECT_EQ(result.outcome, LevelOutcome::Completed) << Describe(result);
        std::cout << Describe(result) << "\n";
    }
}

}  // namespace
}  // namespace Brewline::Sim
