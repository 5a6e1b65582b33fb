#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/level/CameraFit.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "levels/Level.h"
#include "levels/LevelManagerMulti.h"
#include "platform/base/StaticReset.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"
#include "support/DataFolder.h"
#include "support/SourceFile.h"

namespace Brewline::Sim {
namespace {

using Trellis::LevelManager;

class GameSessionTest : public ::testing::Test {
protected:
    ::Testing::DataFolder data;
};

TEST_F(GameSessionTest, TheBotCompletesTheFirstLevelAndTheNextOneIsBuilt) {
    GameSession session;
    EXPECT_EQ(session.ShippedLevelCount(), 32) << "24 starting and 8 loop levels";
    BotPlayer bot;
    const LevelResult result = session.Play(0, bot);
    EXPECT_EQ(result.outcome, LevelOutcome::Completed);
    EXPECT_EQ(result.name, "Start 1");
    EXPECT_EQ(result.taps, 9) << "one tap a cup";
    // Nine cups served, then the 1.5 s celebration.
    EXPECT_GT(result.simulatedSeconds, 3.0);
    EXPECT_LT(result.simulatedSeconds, 30.0);
    EXPECT_EQ(LevelManager::LevelIndex, 1);
    EXPECT_TRUE(Trellis::Save::Exists()) << "the level-end save landed";
    EXPECT_EQ(session.CurrentLevel().Name(), "Start 2");
}

// Sessions one after another on one library, as the start-up fuzz target runs them: the
// second, in a fresh process, starts from the first one's save and builds from the same cache.
TEST_F(GameSessionTest, SessionsSharingALibraryEachStartFromTheSave) {
    const std::unique_ptr<Platform::ContentLibrary> library =
        GameSession::MakeLibrary(GameAppDef::DefaultContentRoot());
    {
        GameSession first({.library = library.get()});
        EXPECT_EQ(&first.Library(), library.get());
        BotPlayer bot;
        EXPECT_EQ(first.Play(0, bot).outcome, LevelOutcome::Completed);
    }
    Trellis::Save::FinishWrite();
    Platform::StaticReset::ResetAll();  // a fresh process reads the save
    GameSession second({.library = library.get()});
    EXPECT_EQ(&second.Library(), library.get());
    EXPECT_EQ(LevelManager::LevelIndex, 1);
    EXPECT_EQ(second.CurrentLevel().Name(), "Start 2");
}

// A level stopped after one frame that took the computer 50 ms: the wall time holds that frame
// and no more than the whole call took, whatever the game time says.
TEST_F(GameSessionTest, WallTimeIsTheComputersTimeForThePlay) {
    constexpr auto kSlowFrame = std::chrono::milliseconds(50);
    GameSession session;
    ScriptedPlayer idle({});
    const auto before = std::chrono::steady_clock::now();
    const LevelResult result = session.Play(0, idle, [&](long /*frame*/) {
        std::this_thread::sleep_for(kSlowFrame);
        return false;
    });
    const std::chrono::duration<double> around = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(result.outcome, LevelOutcome::Stopped);
    EXPECT_LT(result.simulatedSeconds, 0.05);
    EXPECT_GE(result.wallSeconds, std::chrono::duration<double>(kSlowFrame).count());
    EXPECT_LE(result.wallSeconds, around.count());
}

// The session replaces the level it booted with before the game's first frame, while the old
// one still stands: the camera frames the one played, as the game scene does.
TEST_F(GameSessionTest, TheLevelPlayedFirstIsTheOneTheCameraFrames) {
    GameSession session;
    ScriptedPlayer idle({});
    constexpr int kDeepLevel = 23;
    const LevelResult result = session.Play(kDeepLevel, idle, [](long frame) { return frame < 2; });
    ASSERT_EQ(result.name, "Start 24");
    const Platform::Camera& camera = *Platform::Camera::Main();
    const auto& fit = *camera.Object().GetComponent<CameraFit>();
    const auto& level = *session.CurrentLevel().GetComponent<Trellis::Level>();
    const OrthographicView framed =
        FitOrthographic(fit.ContentOf(level), camera.Object().GetTransform().Rotation(),
                        camera.Object().GetTransform().Position(), camera.Aspect(),
                        {fit.margin, fit.topInset, fit.bottomInset});
    EXPECT_NEAR(camera.OrthographicSize(), framed.size, 1e-4f);
    EXPECT_NEAR(glm::distance(framed.position, camera.Object().GetTransform().Position()), 0.0f,
                1e-3f)
        << "framed from where it stands: nothing left to move";
}

// A challenge level is played with boosters allowed, as the challenge list starts it.
TEST_F(GameSessionTest, TheBotWithBoostersCompletesTheFirstChallengeLevel) {
    GameSession session;
    session.LevelManager().isHardLevel = true;
    session.LevelManager().hardLevelIndex = 0;
    BotPlayer bot({}, BotPlayer::kDefaultTapInterval, BotPlayer::Boosters::Allowed);
    const LevelResult result = session.Play(1, bot);
    EXPECT_EQ(result.name, "Hard 1");
    EXPECT_EQ(result.outcome, LevelOutcome::Completed);
    EXPECT_EQ(LevelManager::completedHardLevels.at(0), 1);
    EXPECT_EQ(LevelManager::LevelIndex, 1) << "a challenge level leaves the index as it was";
}

// The eighth level brings bombs: one free from the start, one freed by its neighbours. A player
// who leaves the bombs alone and takes his time sees those of a later level (the fifth loop
// level, whose free bomb has the shorter fuse) blow up.
TEST_F(GameSessionTest, TheBotDisarmsTheBombsAndOneThatLetsThemBeFailsTheLevel) {
    GameSession session;
    BotPlayer bot;
    constexpr int kFirstBombs = 7;
    constexpr int kQuickFuses = 28;
    const LevelResult won = session.Play(kFirstBombs, bot);
    EXPECT_EQ(won.outcome, LevelOutcome::Completed);
    EXPECT_EQ(won.bombsDisarmed, 2);
    EXPECT_EQ(won.bombsExploded, 0);

    BotPlayer careless({.playsBombs = false, .plans = false}, 1.0);
    const LevelResult lost = session.Play(kQuickFuses, careless);
    EXPECT_EQ(lost.outcome, LevelOutcome::Failed);
    EXPECT_GE(lost.bombsExploded, 1);
    EXPECT_EQ(lost.bombsDisarmed, 0);
}

// Five cups no box asks for, tapped at once, fill the holder row while a box waits.
TEST_F(GameSessionTest, AFailedLevelKeepsTheIndexAndIsBuiltAfreshWhenPlayedAgain) {
    GameSession session;
    session.LevelManager()._startingLevels.at(1) = session.Library().ParseText(
        ::Testing::ReadSourceFile("tests/game/level/FailingLevel.json"), "levels/Failing.json");
    constexpr int kHolderSlots = 5;
    std::vector<ScriptedTap> fillTheRow;
    fillTheRow.reserve(kHolderSlots);
    for (int column = 0; column < kHolderSlots; ++column) {
        fillTheRow.push_back({60 + column, "Board/Cell 0 " + std::to_string(column) + "/Cup"});
    }
    ScriptedPlayer first(fillTheRow);
    EXPECT_EQ(session.Play(1, first).outcome, LevelOutcome::Failed);
    EXPECT_EQ(LevelManager::LevelIndex, 1);

    ScriptedPlayer second(fillTheRow);
    EXPECT_EQ(session.Play(1, second).outcome, LevelOutcome::Failed)
        << "the failed row would not fail again: the level was built afresh";
    BotPlayer bot;
    EXPECT_EQ(session.Play(0, bot).outcome, LevelOutcome::Completed);
    EXPECT_EQ(LevelManager::LevelIndex, 1);
}

TEST_F(GameSessionTest, ALevelThatNeitherEndsNorFailsTimesOut) {
    GameSession session({.levelTimeLimit = 2.0});
    ScriptedPlayer idle({});
    const LevelResult result = session.Play(0, idle);
    EXPECT_EQ(result.outcome, LevelOutcome::TimedOut);
    EXPECT_EQ(result.taps, 0);
    EXPECT_NEAR(result.simulatedSeconds, 2.0, 2 * GameSession::kDt);
    EXPECT_EQ(LevelManager::LevelIndex, 0);
}

TEST_F(GameSessionTest, AScriptTapsTheNamedObjectsAtTheirFrames) {
    GameSession session({.levelTimeLimit = 3.0});
    ScriptedPlayer script(
        ParseScript("60 Board/Cell 0 0/Cup\n61 Board/Cell 0 0/Cup\n"
                    "70 Board/No Such Cell/Cup\n"));
    const LevelResult result = session.Play(0, script);
    EXPECT_EQ(result.taps, 2) << "a path that names nothing taps nothing";
    EXPECT_EQ(result.outcome, LevelOutcome::TimedOut);
}

struct ScriptCase {
    std::string text;
    std::vector<ScriptedTap> taps;
    std::string error;  // empty: parses
};

void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ScriptParsing : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptParsing, ReadsTapsOrNamesTheBadLine) {
    const ScriptCase& c = GetParam();
    if (!c.error.empty()) {
        try {
            (void)ParseScript(c.text);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).find(c.error), 0U) << error.what();
        }
        return;
    }
    const std::vector<ScriptedTap> taps = ParseScript(c.text);
    ASSERT_EQ(taps.size(), c.taps.size());
    for (std::size_t i = 0; i < taps.size(); ++i) {
        EXPECT_EQ(taps[i].frame, c.taps[i].frame);
        EXPECT_EQ(taps[i].path, c.taps[i].path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParsing,
    ::testing::Values(ScriptCase{"", {}, ""},
                      ScriptCase{"# comment\n\n  30 Board/Cell 0 1/Cup  \r\n90\tBoxes/Box 0\n",
                                 {{30, "Board/Cell 0 1/Cup"}, {90, "Boxes/Box 0"}},
                                 ""},
                      ScriptCase{"30 Cup\nsoon Cup\n", {}, "script line 2:"},
                      ScriptCase{"30\n", {}, "script line 1:"},
                      ScriptCase{"30Cup\n", {}, "script line 1:"},
                      ScriptCase{"-5 Cup\n", {}, "script line 1:"}));

}  // namespace
}  // namespace Brewline::Sim
