/*
 * Drives the simulator's command line in-process: a test passes an argument list to RunSimTool,
 * then checks the exit code, the text on the two streams and the files left on disk. Code 0 means
 * the command did its work, 1 that it ran but fell short or could not read its input, and 2 that
 * the arguments were unusable. Several tests chain commands over one data folder, since play
 * leaves the save and the analytics there that progress and report read back. The last two tests
 * skip the command line and check the progress bar and the result table on made-up figures.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "game/sim/SimReport.h"
#include "game/sim/SimTool.h"
#include "levels/LevelManager.h"
#include "platform/base/Application.h"
#include "platform/base/StaticReset.h"
#include "platform/render/Image.h"
#include "save/Save.h"
#include "support/ContentCopy.h"
#include "support/DataFolder.h"
#include "support/FileSizeLimit.h"
#include "ui/LevelCompleteUI.h"

namespace Brewline::Sim {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// GoogleTest builds a new fixture for each test, so the streams start empty. Within one test the
// folder lasts across calls of Run, which lets a later command read what an earlier one wrote.
class SimToolTest : public ::testing::Test {
protected:
    // Both streams are emptied first, so the checks after a call see that call's text alone. Check
    // a message before the next Run, or it is gone.
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunSimTool(args, out, err, false);
    }

    ::Testing::DataFolder scratch;
    // Tables and results arrive in out; the progress bar, warnings, errors and usage arrive in
    // err.
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SimToolTest, PlaysTheChosenLevelsFromTheSaveInTheDataFolder) {
    const std::filesystem::path save = scratch / "player";
    // The range includes both ends: 0-1 plays indices 0 and 1, which are named Start 1 and Start
    // 2, hence 2/2 below.
    ASSERT_EQ(Run({"play", "--levels", "0-1", "--data", save.string()}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("Start 1"));
    EXPECT_THAT(out.str(), HasSubstr("Start 2"));
    EXPECT_THAT(out.str(), HasSubstr("2/2 done"));
    EXPECT_THAT(out.str(), HasSubstr("simulated seconds per wall second"));
    EXPECT_THAT(err.str(), HasSubstr("[####################]  2/2"));
    EXPECT_TRUE(std::filesystem::exists(save / "save.dat")) << "progress saved where it was read";
}

// Challenges are played where the run stands: after the first level, at LevelIndex 1.
TEST_F(SimToolTest, PlaysTheChosenChallengesWhereTheRunStands) {
    ASSERT_EQ(Run({"play", "--levels", "0", "--challenges", "0"}), 0) << err.str();
    // The leading newline ties the match to the start of a table row, so the digit is the index
    // column and not part of some other figure.
    EXPECT_THAT(out.str(), HasSubstr("\n0      Start 1"));
    EXPECT_THAT(out.str(), HasSubstr("\n1      Hard 1"));
    EXPECT_THAT(out.str(), HasSubstr("2/2 done"));
}

// The run ends as closing the game does: the pause saves, after the last level's coins have
// landed. Each level's reward is ten coins flying into the balance.
TEST_F(SimToolTest, TheSaveAfterARunHoldsTheProgressAndEveryReward) {
    const std::filesystem::path save = scratch / "player";
    int coinsLanded = 0;
    double earned = 0.0;
    // Subscribed before the run so that no coin is missed. The handler holds references to the two
    // locals above, so it must not be called once this test has returned.
    Trellis::CurrencyManager::OnGain.Subscribe([&](double credit) {
        ++coinsLanded;
        earned += credit;
    });
    ASSERT_EQ(Run({"play", "--levels", "0-2", "--data", save.string()}), 0) << err.str();
    // Three levels were played, so three times kCoinCount gains are due. A run that stopped before
    // the last level's coins landed would count fewer.
    EXPECT_EQ(coinsLanded, 3 * static_cast<int>(Trellis::UI::LevelCompleteUI::kCoinCount));
    // Copied before the statics are reset, so that the last check compares the loaded balance with
    // the one the run ended on.
    const double balance = Trellis::CurrencyManager::Balance();
    // A lower bound, which leaves room for a balance that did not start at zero.
    EXPECT_GE(balance, earned);

    Platform::StaticReset::ResetAll();  // a fresh process reads the save
    // Load takes no path, so the folder has to be set before it is called.
    Platform::Application::SetPersistentDataPath(save);
    Trellis::Save::Load();
    // Levels 0, 1 and 2 are done, so the next one to play is index 3. The balance below is
    // compared exactly: the save must give back the same double, without rounding.
    EXPECT_EQ(Trellis::LevelManager::LevelIndex, 3);
    EXPECT_EQ(Trellis::CurrencyManager::Balance(), balance);
}

// A copy of the shipped content whose first level no one can complete: its last box is served
// with cups no box wants still on the board.
TEST_F(SimToolTest, ExitsWithOneWhenALevelIsNotCompleted) {
    const std::filesystem::path content =
        ::Testing::ContentWithFirstLevel(scratch.Path(), "tests/game/level/FailingLevel.json");
    // The level cannot be completed, so the run reaches the limit of 20. The table is still
    // printed, and the exit code carries the failure to a calling script.
    EXPECT_EQ(Run({"play", "--levels", "0", "--time-limit", "20", "--content", content.string()}),
              1);
    EXPECT_THAT(out.str(), HasSubstr("timed out"));
    EXPECT_THAT(out.str(), HasSubstr("0/1 done"));
}

// Every level completed, but no progress reached the disk: the run has failed.
TEST_F(SimToolTest, ExitsWithOneWhenASaveFailedSayingWhy) {
    const std::filesystem::path save = scratch / "player";
    std::filesystem::create_directories(save);
    int code = 0;
    {
        // The block ends this object's life before the checks, so it spans the run alone, and code
        // is declared outside for that reason. The object needs its name: an unnamed temporary
        // would be gone before Run starts.
        const ::Testing::FileSizeLimit full(0);
        code = Run({"play", "--levels", "0", "--data", save.string()});
    }
    EXPECT_EQ(code, 1);
    // The summary counts completed levels, not saves, so it reads 1/1 even here. Only the exit
    // code and err show that the save failed.
    EXPECT_THAT(out.str(), HasSubstr("1/1 done"));
    EXPECT_THAT(err.str(), HasSubstr(" failed; the last: save file not written: cannot write "));
}

// What the kill -9 loop reads after each kill.
TEST_F(SimToolTest, ProgressSaysWhatAStartWouldReadOrExitsWithOneWhenTheSaveDoesNotLoad) {
    const std::filesystem::path save = scratch / "player";
    ASSERT_EQ(Run({"play", "--levels", "0-1", "--data", save.string()}), 0) << err.str();
    EXPECT_EQ(Run({"progress", "--data", save.string()}), 0) << err.str();
    // Levels 0 and 1 are done, so a start would stand at level 2. StartsWith also proves that
    // nothing is printed ahead of this line.
    EXPECT_THAT(out.str(), ::testing::StartsWith("level 2 balance "));

    // The temporary stream closes at the end of this statement, so the four bytes are in the file
    // before the next Run reads it. The message below counts those same four.
    std::ofstream(save / "save.dat", std::ios::trunc) << "TRSV";
    EXPECT_EQ(Run({"progress", "--data", save.string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr((save / "save.dat").string() + ": only 4 bytes"));
}

TEST_F(SimToolTest, SolvePrintsTheTableAndWritesTheSequences) {
    const std::filesystem::path json = scratch / "levels.json";
    ASSERT_EQ(Run({"solve", "--levels", "0-1", "--games", "50", "--bot", "--json", json.string()}),
              0)
        << err.str();
    EXPECT_THAT(out.str(), HasSubstr("taps alone"));
    EXPECT_THAT(out.str(), HasSubstr("Start 2"));
    EXPECT_THAT(out.str(), Not(HasSubstr("Hard 1"))) << "a range names normal levels only";
    EXPECT_THAT(out.str(), HasSubstr("2/2 levels proven fit to ship"));
    const std::string written = scratch.Read("levels.json");
    // A step in the sequence names its cup by its path in the scene, the form the tap script of
    // the shots command uses too.
    EXPECT_THAT(written, HasSubstr("\"Board/Cell 0 0/Cup\""));
    EXPECT_THAT(written, HasSubstr("\"bot\": \"completed\""));
}

// The walled-in board stands in for the first level: no sequence of taps wins it.
TEST_F(SimToolTest, SolveExitsWithOneWhenALevelIsNotProven) {
    const std::filesystem::path content =
        ::Testing::ContentWithFirstLevel(scratch.Path(), "tests/game/solver/WalledInLevel.json");
    // A bonus row would win this board, yet the exit code is 1: a level counts as proven only when
    // taps alone win it.
    EXPECT_EQ(Run({"solve", "--levels", "0", "--games", "10", "--content", content.string()}), 1);
    EXPECT_THAT(out.str(), HasSubstr("unwinnable"));
    EXPECT_THAT(out.str(), HasSubstr("bonus row"));
    EXPECT_THAT(out.str(), HasSubstr("0/1 levels proven"));
    // Sets this verdict apart from a search that stopped early, which reads unknown and mentions
    // the budget.
    EXPECT_THAT(out.str(), Not(HasSubstr("budget ran out")));
}

TEST_F(SimToolTest, SolveSaysWhenItsBudgetRanOut) {
    // One state is too few to settle the level either way. Unknown is a verdict of its own, and
    // like unwinnable it makes the command exit with 1.
    EXPECT_EQ(Run({"solve", "--levels", "3", "--games", "10", "--states", "1"}), 1);
    EXPECT_THAT(out.str(), HasSubstr("unknown"));
    EXPECT_THAT(out.str(), HasSubstr("the budget ran out on 1 levels"));
}

TEST_F(SimToolTest, BadArgumentsPrintTheUsage) {
    // Each case pairs arguments with a part of the expected error. Options belong to a command:
    // --bot is accepted by solve above but unknown to play. The text for challenge 99 stops before
    // the count, so adding challenges does not break it while index 99 stays out of range.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, "no command"},
        {{"fly"}, "unknown command \"fly\""},
        {{"play", "--levels", "3-1"}, "--levels 3-1 ends before it starts"},
        {{"play", "--levels", "x"}, "--levels must be a whole number"},
        {{"play", "--levels"}, "--levels needs a value"},
        {{"play", "--challenges", "2-1"}, "--challenges 2-1 ends before it starts"},
        {{"play", "--challenges", "99"}, "--challenges 99: there are "},
        {{"play", "--speed", "2"}, "unknown option \"--speed\""},
        {{"play", "--bot"}, "unknown option \"--bot\""},
        {{"solve", "--games", "many"}, "--games must be a whole number"},
        {{"play", "--boosters", "sometimes"}, "--boosters must be on or off"},
        {{"shots", "--frames", "1"}, "shots needs --out DIR"},
        {{"shots", "--out", "x", "--size", "big"}, "--size must read WIDTHxHEIGHT"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_EQ(Run(args), 2) << message;
        EXPECT_THAT(err.str(), HasSubstr(message));
        EXPECT_THAT(err.str(), HasSubstr("usage: brewline-sim play"));
    }
}

// The run's reports are written into its data folder when it ends, not left for the exit.
TEST_F(SimToolTest, ShotsWritePicturesOfTheChosenFramesOfAScriptedRun) {
    const std::filesystem::path shots = scratch / "shots";
    const std::filesystem::path data = scratch / "data";
    // The line with # is a remark; the others give a number and the path of a cup. Both numbers,
    // 60 and 80, lie between the two frames drawn, 10 and 90.
    scratch.Write("taps.txt", "# two front cups\n60 Board/Cell 0 0/Cup\n80 Board/Cell 0 1/Cup\n");
    ASSERT_EQ(Run({"shots", "--out", shots.string(), "--frames", "10,90", "--size", "207x448",
                   "--script", (scratch / "taps.txt").string(), "--data", data.string()}),
              0)
        << err.str();
    for (const char* name : {"level-0-frame-10.png", "level-0-frame-90.png"}) {
        // The size is only a floor against an empty or stunted picture; the pixels are not
        // compared. file_size throws when the file is missing, so an unwritten shot fails here as
        // well.
        EXPECT_GT(std::filesystem::file_size(shots / name), 1000U) << name;
    }
    EXPECT_THAT(out.str(), HasSubstr("2 of 2 shots written"));
    EXPECT_TRUE(std::filesystem::exists(data / "analytics.jsonl"));
}

// The reports a bot run leaves in its data folder, read back by the report.
TEST_F(SimToolTest, ReportReadsTheAnalyticsOfARunAndDrawsTheFunnel) {
    const std::filesystem::path data = scratch / "player";
    ASSERT_EQ(Run({"play", "--levels", "0-1", "--data", data.string()}), 0) << err.str();
    // Appends half a record without its end, as a process killed while writing would leave. The
    // report must warn about it and still count the whole records before it.
    std::ofstream(data / "analytics.jsonl", std::ios::app) << "{\"sdk\":\"analytics\",\"ki";

    ASSERT_EQ(Run({"report", "--data", data.string()}), 0) << err.str();

    // The two literals join into one string, so the rows must follow each other with exactly this
    // spacing. The report numbers levels from 1, where --levels counts from 0.
    EXPECT_THAT(out.str(), HasSubstr("1                1         1        0   100%\n"
                                     "2                1         1        0   100%\n"));
    EXPECT_THAT(err.str(), HasSubstr("not a complete JSON object; skipped"));
    std::string error;
    // Decoding the chart proves more than its existence would: a damaged PNG fails here, and error
    // says why.
    const Platform::Image chart = Platform::LoadImageFile(data / "funnel.png", error);
    EXPECT_FALSE(chart.IsEmpty()) << error;
}

TEST_F(SimToolTest, ReportWithoutAnalyticsSaysWhichFileItLookedFor) {
    // The arguments are well formed, so this is 1 and not the 2 of a usage error.
    EXPECT_EQ(Run({"report", "--data", (scratch / "none").string()}), 1);
    EXPECT_THAT(err.str(),
                HasSubstr("analytics file " + (scratch / "none" / "analytics.jsonl").string() +
                          ": no such file"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "none")) << "a report only reads";
}

// What the tool reads must be a regular file: a FIFO would hang it and a directory is no text.
TEST_F(SimToolTest, AScriptOrAnalyticsFileThatIsNotARegularFileIsRefusedByName) {
    const std::filesystem::path fifo = scratch / "fifo";
    // Opening a FIFO to read normally blocks until someone opens it to write, and no one does
    // here. A tool that opened the file before checking its type would hang this test, not fail
    // it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(scratch / "data" / "analytics.jsonl");
    // mkfifo does not create parent folders, so this one must exist first.
    std::filesystem::create_directories(scratch / "fifo-data");
    ASSERT_EQ(::mkfifo((scratch / "fifo-data" / "analytics.jsonl").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"shots", "--out", (scratch / "shots").string(), "--script", fifo.string()},
         "tap script " + fifo.string() + ": a FIFO, not a regular file, refused"},
        {{"shots", "--out", (scratch / "shots").string(), "--script", scratch.Path().string()},
         "tap script " + scratch.Path().string() + ": a directory, not a regular file, refused"},
        {{"report", "--data", (scratch / "data").string()},
         "analytics file " + (scratch / "data" / "analytics.jsonl").string() +
             ": a directory, not a regular file, refused"},
        {{"report", "--data", (scratch / "fifo-data").string()},
         "analytics file " + (scratch / "fifo-data" / "analytics.jsonl").string() +
             ": a FIFO, not a regular file, refused"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 1) << c.message;
        EXPECT_THAT(err.str(), HasSubstr(c.message));
    }
}

TEST_F(SimToolTest, SceneShotsDrawAnySceneThroughThePointerTour) {
    const std::filesystem::path shots = scratch / "scene";
    ASSERT_EQ(Run({"shots", "--scene", "Sandbox", "--tap", "Character", "--out", shots.string(),
                   "--frames", "60,120", "--size", "207x448"}),
              0)
        << err.str();
    for (const char* name : {"Sandbox-frame-60.png", "Sandbox-frame-120.png"}) {
        EXPECT_GT(std::filesystem::file_size(shots / name), 1000U) << name;
    }
    // The scene is the one that was just drawn; only the name to tap differs, so the failure comes
    // from the object that is not there.
    EXPECT_EQ(Run({"shots", "--scene", "Sandbox", "--tap", "Nobody", "--out", shots.string(),
                   "--frames", "120", "--size", "207x448"}),
              1);
    EXPECT_THAT(err.str(), HasSubstr("\"Nobody\""));
    // An unknown scene is reported by the content file that was looked for.
    EXPECT_EQ(Run({"shots", "--scene", "Nowhere", "--out", shots.string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("scenes/Nowhere.json"));
}

TEST(SimReport, ProgressBarFillsWithTheLevelsDone) {
    // The bar has 20 marks, so one level of four fills five. A count past the total is held to it:
    // 9 of 4 prints as 4/4. An empty label also drops the two spaces before it.
    EXPECT_EQ(ProgressBar(0, 4, "level 0"), "[--------------------]  0/4  level 0");
    EXPECT_EQ(ProgressBar(1, 4, ""), "[#####---------------]  1/4");
    EXPECT_EQ(ProgressBar(9, 4, "done"), "[####################]  4/4  done");
}

TEST(SimReport, TableHasARowPerLevelAndTheSpeed) {
    // Fields left out keep their defaults, so the first row has no exploded bombs and no boosters,
    // which prints as a dash. In the second, one bonus row and two pickers print as B1 P2.
    const std::string table = ResultTable({
        {.index = 0,
         .name = "Start 1",
         .outcome = LevelOutcome::Completed,
         .taps = 6,
         .bombsDisarmed = 2,
         .simulatedSeconds = 8.0,
         .wallSeconds = 0.1},
        {.index = 1,
         .name = "Start 2",
         .outcome = LevelOutcome::TimedOut,
         .taps = 2,
         .bombsExploded = 1,
         .boosters = {.bonusRows = 1, .pickers = 2},
         .simulatedSeconds = 12.0,
         .wallSeconds = 0.3},
    });
    EXPECT_THAT(
        table,
        HasSubstr("level  template   result       taps disarmed exploded boosters     sim s   "
                  "wall s\n"));
    EXPECT_THAT(
        table,
        HasSubstr("0      Start 1    completed       6        2        0 -              8.0     "
                  "0.10\n"));
    EXPECT_THAT(
        table,
        HasSubstr("1      Start 2    timed out       2        0        1 B1 P2         12.0     "
                  "0.30\n"));
    // The total row adds up the columns: 6 + 2 taps, 8.0 + 12.0 simulated seconds and 0.1 + 0.3
    // wall seconds. Only one of the two levels was completed, hence 1/2.
    EXPECT_THAT(
        table,
        HasSubstr("total             1/2 done        8        2        1 B1 P2         20.0     "
                  "0.40\n"));
    // 20 simulated seconds over 0.4 wall seconds make 50.
    EXPECT_THAT(table, HasSubstr("50 simulated seconds per wall second"));
    // With no rows both sums are zero, and a plain 0 / 0 would print as nan.
    EXPECT_THAT(ResultTable({}), Not(HasSubstr("nan")));
}

}  // namespace
}  // namespace Brewline::Sim
