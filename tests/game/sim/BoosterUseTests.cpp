// The bot's last resort: buying a booster through the HUD when the holder row is about to fail
// the level, in the shipped game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/boosters/HelperController.h"
#include "game/sim/BoosterUse.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "levels/LevelManagerMulti.h"
#include "platform/prefs/Prefs.h"
#include "support/DataFolder.h"
#include "support/SourceFile.h"

namespace Brewline::Sim {
namespace {

class BoosterUseTest : public ::testing::Test {
protected:
    static constexpr int kLevel = 2;  // the boosters are on the HUD from level 3

    // A session whose level 3 is the test level in `file`.
    std::unique_ptr<GameSession> SessionWith(const std::string& file, double timeLimit) {
        auto session = std::make_unique<GameSession>(SessionDef{.levelTimeLimit = timeLimit});
        session->LevelManager()._startingLevels.at(kLevel) =
            session->Library().ParseText(::Testing::ReadSourceFile(file), "levels/Test.json");
        return session;
    }

    ::Testing::DataFolder data;
};

// Five cups no box asks for, tapped at once, fill the holder row while a box waits: the level
// fails unless the player gives the row room.
TEST_F(BoosterUseTest, AFullRowGetsTheBonusRowAndTheLevelGoesOn) {
    constexpr int kHolderSlots = 5;
    std::vector<ScriptedTap> fillTheRow;
    fillTheRow.reserve(kHolderSlots);
    for (int column = 0; column < kHolderSlots; ++column) {
        fillTheRow.push_back({60 + column, "Board/Cell 0 " + std::to_string(column) + "/Cup"});
    }
    auto session = SessionWith("tests/game/level/FailingLevel.json", 8.0);
    ScriptedPlayer unaided(fillTheRow);
    ASSERT_EQ(session->Play(kLevel, unaided).outcome, LevelOutcome::Failed);

    ScriptedPlayer aided(fillTheRow);
    BoosterUse boosters;
    const LevelResult result = session->Play(kLevel, aided, [&](long) {
        boosters.PressIfFailing(session->CurrentLevel());
        return true;
    });
    EXPECT_EQ(result.outcome, LevelOutcome::TimedOut) << "no longer failed (nor completable)";
    EXPECT_EQ(boosters.Count().bonusRows, 1);
    EXPECT_EQ(boosters.Count().Total(), 1) << "the row had room again";
    EXPECT_EQ(Platform::Prefs::GetInt(HelperController::kFreeBonusRowKey), 1)
        << "bought through the HUD: its free use";
}

// Twelve Frappes in front of three Lattes, the Latte box first: a bot that keeps no slot spare
// fills the row with Frappes.
TEST_F(BoosterUseTest, TheBotBuysBoostersOnlyWhenAskedAndReportsThem) {
    const BotDef careless{.lookAhead = 0, .spareSlots = 0, .plans = false};
    auto session = SessionWith("tests/game/sim/CrowdedLevel.json", 120.0);
    BotPlayer never(careless);
    const LevelResult without = session->Play(kLevel, never);
    EXPECT_EQ(without.boosters.Total(), 0);

    BotPlayer whenFailing(careless, BotPlayer::kDefaultTapInterval, BotPlayer::Boosters::Allowed);
    const LevelResult with = session->Play(kLevel, whenFailing);
    EXPECT_EQ(with.outcome, LevelOutcome::Completed);
    EXPECT_GT(with.boosters.bonusRows, 0) << "the row filled up";
    EXPECT_EQ(with.boosters.Total(), whenFailing.BoostersUsed().Total());
}

// The HUD's prices: bonus row 40, rewind 20, picker 30; the picker's free use already spent.
TEST(BoosterOfferTest, PaysForWhatTheFreeUsesAndTheBalanceCover) {
    const BoosterOffer offer{.bonusRow = {.offered = true, .price = 40, .freeUseLeft = true},
                             .rewind = {.offered = true, .price = 20, .freeUseLeft = false},
                             .picker = {.offered = true, .price = 30, .freeUseLeft = false},
                             .balance = 70.0};
    const std::vector<std::pair<Solver::Boosters, bool>> cases{
        {{}, true},
        {{.bonusRow = true}, true},                              // free
        {{.bonusRow = true, .rewinds = 2, .pickers = 1}, true},  // 0 + 40 + 30
        {{.rewinds = 1, .pickers = 2}, false},                   // 20 + 60
        {{.pickers = 3}, false},
    };
    for (const auto& [boosters, pays] : cases) {
        EXPECT_EQ(offer.Pays(boosters), pays)
            << boosters.bonusRow << " " << boosters.rewinds << " " << boosters.pickers;
    }
    BoosterOffer locked = offer;
    locked.rewind.offered = false;
    EXPECT_FALSE(locked.Pays({.rewinds = 1})) << "a booster the HUD does not show is not sold";
    EXPECT_TRUE(locked.Pays({.pickers = 1}));
}

}  // namespace
}  // namespace Brewline::Sim
