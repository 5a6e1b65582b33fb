#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "economy/CurrencyManager.h"
#include "levels/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "save/Save.h"
#include "save/SaveError.h"
#include "support/DataFolder.h"
#include "support/FailingReads.h"

// Progress saved beside a save that could not be read, taken back by a later start.
namespace {

using Trellis::CurrencyManager;
using Trellis::LevelManager;
using Trellis::Save;

struct Progress {
    int level = 0;
    double coins = 0.0;
    int challengesWon = 0;
};

class SaveBesideTest : public ::testing::Test {
protected:
    // A fresh process, started as the game starts: a read error that lasts sends it beside.
    static void Start() {
        Platform::StaticReset::ResetAll();
        try {
            Save::Load();
        } catch (const Trellis::SaveReadError& error) {
            Save::StartWithoutUnreadFile(error.what());
        }
    }
    // A start while every read of the named files fails.
    static void StartUnreadable(std::vector<std::string> files = {"save.dat"}) {
        const Testing::FailingReads failing(std::move(files));
        Start();
    }
    static void Play(const Progress& reached) {
        LevelManager::LevelIndex = reached.level;
        CurrencyManager::_balance = reached.coins;
        for (int k = 0; k < reached.challengesWon; ++k) {
            LevelManager::completedHardLevels.at(static_cast<std::size_t>(k)) = 1;
        }
        ASSERT_TRUE(Save::TrySaveGame());
    }
    // A run that saves `saved`, then one that cannot read the save and saves `beside` beside it.
    // Returns the save as the first run left it.
    std::string SaveThenSaveBeside(const Progress& saved, const Progress& beside) {
        Start();
        Play(saved);
        std::string savedBytes = folder.Read("save.dat");
        StartUnreadable();
        Play(beside);
        return savedBytes;
    }
    static Progress Live() {
        int won = 0;
        for (const std::int32_t entry : LevelManager::completedHardLevels) {
            won += entry != 0 ? 1 : 0;
        }
        return {LevelManager::LevelIndex, CurrencyManager::_balance, won};
    }
    // The folder's files other than "save.dat", by name.
    [[nodiscard]] std::vector<std::string> Others() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path().filename() != "save.dat") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    Testing::DataFolder folder;
};

struct MergeCase {
    const char* name;
    Progress saved;   // in save.dat before it became unreadable
    Progress beside;  // played while it was
    bool besideWins;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveMergeTest : public SaveBesideTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(SaveMergeTest, TheFurthestBecomesTheSaveAndTheOtherIsKeptAside) {
    const std::string savedBytes = SaveThenSaveBeside(GetParam().saved, GetParam().beside);
    ASSERT_EQ(folder.Read("save.dat"), savedBytes);
    const std::string besideBytes = folder.Read("save.dat.while-unreadable");
    Platform::LogCapture log;

    Start();

    const Progress expected = GetParam().besideWins ? GetParam().beside : GetParam().saved;
    EXPECT_EQ(Live().level, expected.level);
    EXPECT_EQ(Live().coins, expected.coins);
    EXPECT_EQ(Live().challengesWon, expected.challengesWon);
    EXPECT_EQ(folder.Read("save.dat"), GetParam().besideWins ? besideBytes : savedBytes);
    const std::vector<std::string> others = Others();
    ASSERT_EQ(others.size(), 1u);
    const std::string loser = GetParam().besideWins ? "save.dat" : "save.dat.while-unreadable";
    EXPECT_TRUE(others[0].starts_with(loser + ".superseded-")) << others[0];
    EXPECT_EQ(folder.Read(others[0]), GetParam().besideWins ? savedBytes : besideBytes);
    EXPECT_EQ(log.Count(others[0]), 1) << "the log says where the other one is kept";

    LevelManager::LevelIndex = expected.level + 1;
    ASSERT_TRUE(Save::TrySaveGame());
    EXPECT_FALSE(std::filesystem::exists(Save::UnreadFallbackPath())) << "no more saves beside";
    Start();
    EXPECT_EQ(LevelManager::LevelIndex, expected.level + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveMergeTest,
    ::testing::Values(
        MergeCase{"a further level beside", {2, 300, 1}, {5, 0, 0}, true},
        MergeCase{"a further level in the save", {5, 0, 0}, {2, 900, 3}, false},
        MergeCase{"a challenge won beside outweighs coins", {3, 900, 0}, {3, 5, 1}, true},
        MergeCase{"more coins beside on the same level", {3, 10, 1}, {3, 50, 1}, true},
        MergeCase{"a tie keeps the save", {3, 10, 1}, {3, 10, 1}, false}));

TEST_F(SaveBesideTest, ASecondUnreadableStartGoesOnFromTheFirstsProgressRatherThanOverIt) {
    (void)SaveThenSaveBeside({.level = 2}, {.level = 4});

    StartUnreadable();
    EXPECT_EQ(LevelManager::LevelIndex, 4);
    Play({.level = 6});

    Start();
    EXPECT_EQ(LevelManager::LevelIndex, 6);
}

TEST_F(SaveBesideTest, WhenNeitherFileCanBeReadNothingIsSavedOverEither) {
    const std::string savedBytes = SaveThenSaveBeside({.level = 2}, {.level = 4});
    const std::string besideBytes = folder.Read("save.dat.while-unreadable");

    StartUnreadable({"save.dat", "save.dat.while-unreadable"});
    LevelManager::LevelIndex = 1;
    EXPECT_FALSE(Save::TrySaveGame());
    EXPECT_FALSE(Save::TrySaveGameInBackground());

    EXPECT_EQ(folder.Read("save.dat"), savedBytes);
    EXPECT_EQ(folder.Read("save.dat.while-unreadable"), besideBytes);
    EXPECT_EQ(Save::FailedSaves(), 2);
    Start();
    EXPECT_EQ(LevelManager::LevelIndex, 4);
}

TEST_F(SaveBesideTest, WithTheSaveGoneTheProgressBesideTakesItsPlace) {
    (void)SaveThenSaveBeside({.level = 2}, {.level = 3});
    const std::string besideBytes = folder.Read("save.dat.while-unreadable");
    std::filesystem::remove(Save::SavePath());

    Start();

    EXPECT_EQ(LevelManager::LevelIndex, 3);
    EXPECT_EQ(folder.Read("save.dat"), besideBytes);
    EXPECT_TRUE(Others().empty());
}

TEST_F(SaveBesideTest, ADamagedFileBesideIsSetAsideAndTheSaveLoads) {
    Start();
    Play({.level = 2});
    folder.Write("save.dat.while-unreadable", "TRSV damaged");
    Platform::LogCapture log;

    Start();

    EXPECT_EQ(LevelManager::LevelIndex, 2);
    const std::vector<std::string> others = Others();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_TRUE(others[0].starts_with("save.dat.while-unreadable.unreadable-")) << others[0];
    EXPECT_EQ(folder.Read(others[0]), "TRSV damaged");
    EXPECT_EQ(log.Count("is not taken"), 1);
}

}  // namespace
