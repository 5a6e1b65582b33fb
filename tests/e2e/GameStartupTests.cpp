/*
 * Starts the game scene without a save, with a sound one and with saves holding values the game
 * cannot play, then checks what was loaded and that play moves on. For a damaged save,
 * WriteSaveWith plants the values of an ImplausibleSave in the file, LoadGameScene reads them, and
 * LiveValueOf, Bytes and RepairBackups look at the outcome in memory and on disk. The saved fields
 * are static, so the order matters: write the save, reset the statics, and only then load the
 * scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "levels/LevelManagerMulti.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/scene/SceneObject.h"
#include "save/Save.h"
#include "save/SaveAttributeFinder.h"
#include "support/GameScene.h"

namespace {

using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

using GameStartupTest = Testing::GameScene;

TEST_F(GameStartupTest, AFirstStartWaitsOnTheMainMenuWithTheFirstTemplateBuilt) {
    LoadGameScene();

    EXPECT_TRUE(Game::Initialized);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::MainMenu);
    EXPECT_EQ(CurrentLevelName(), "Start 1");
    EXPECT_EQ(LevelManager::completedHardLevels.size(), 100u);
    // Starting alone writes no save file.
    EXPECT_FALSE(Trellis::Save::Exists());
}

TEST_F(GameStartupTest, AStartWithASaveBuildsTheLevelItSelectsAndPlayMovesOn) {
    Trellis::Save::Load();
    // The index counts from zero, so 23 selects "Start 24" and completing that level leads to
    // index 24.
    LevelManager::LevelIndex = 23;
    Trellis::Save::SaveGame();
    // Clears the index still held in memory, so that the level built below can only have come from
    // the file.
    Platform::StaticReset::ResetAll();

    LoadGameScene();
    EXPECT_EQ(CurrentLevelName(), "Start 24");

    Game::LevelComplete();
    Game::Continue();
    engine.Step(1.0f / 60.0f);

    // LevelIndex 24, past the 24 starting levels: loop template 24 % 8.
    EXPECT_EQ(CurrentLevelName(), "Loop 1");
    const auto& manager = dynamic_cast<const Trellis::LevelManagerMulti&>(LevelManager::Instance());
    // A single child means the finished level has left the manager and the new one stands alone.
    EXPECT_EQ(manager.Object().ChildCount(), 1u);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

// A save that decodes but holds what the game cannot play: written by a damaged or edited file.
struct ImplausibleSave {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Compared with FieldName(), which carries no class name, unlike the names in some of the log
    // lines.
    const char* field;
    Trellis::SaveValue saved;
    std::optional<Trellis::SaveValue> duplicate;  // a second record of the field, after the first
    // What the field must hold in memory once the game has started.
    Trellis::SaveValue loaded;
    const char* logged;  // the fragment of the one repair line
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const ImplausibleSave& save, std::ostream* out) {
    *out << save.name;
}

// A 1 followed by zeros: size 3 gives {1, 0, 0}. The size must be at least 1, since front() needs
// an element.
std::vector<std::int32_t> CompletedFirstOf(std::size_t size) {
    std::vector<std::int32_t> completed(size);
    completed.front() = 1;
    return completed;
}

// Binary mode keeps the bytes exact for comparison; a file that cannot be opened reads as an empty
// string.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Collects the files beside the save whose names start with the backup prefix. Directory order is
// unspecified, so the front is meaningful only when there is exactly one.
std::vector<std::filesystem::path> RepairBackups() {
    std::vector<std::filesystem::path> backups;
    const auto folder = std::filesystem::path(Trellis::Save::SavePath()).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("save.dat.repaired-")) {
            backups.push_back(entry.path());
        }
    }
    return backups;
}

// Builds a full set of records from the live fields and swaps in the case's value, leaving the
// other fields as they were.
void WriteSaveWith(const ImplausibleSave& save) {
    Trellis::Save::Load();
    std::vector<Trellis::SaveData> records = Trellis::SaveAttributeFinder::GetSaveFields();
    for (Trellis::SaveData& record : records) {
        if (record.FieldName() == save.field) {
            record = Trellis::SaveData(record.FieldInfo(), save.saved);
            if (save.duplicate) {
                records.emplace_back(record.FieldInfo(), *save.duplicate);
                // Appending may reallocate the vector and invalidate the loop's iterators and
                // `record`, so the loop has to end here.
                break;
            }
        }
    }
    Trellis::Save::SaveGame(std::move(records));
    Platform::StaticReset::ResetAll();
}

// Reads the field as the running game holds it, not as the file does. An unknown name throws, so a
// misspelt case fails instead of passing unnoticed.
Trellis::SaveValue LiveValueOf(const char* field) {
    for (const Trellis::SaveData& record : Trellis::SaveAttributeFinder::GetSaveFields()) {
        if (record.FieldName() == field) {
            return record.GetValue();
        }
    }
    throw std::runtime_error(std::string("no persisted field ") + field);
}

class ImplausibleSaveTest : public Testing::GameScene,
                            public ::testing::WithParamInterface<ImplausibleSave> {};

TEST_P(ImplausibleSaveTest, StartsAndPlaysWithTheFieldRepairedAndTheOriginalKept) {
    const ImplausibleSave& save = GetParam();
    WriteSaveWith(save);
    // Taken before the scene loads, because the level-end save later overwrites this file.
    const std::string original = Bytes(Trellis::Save::SavePath());

    // Has to exist before the scene loads to catch the repair line logged on the way.
    Platform::LogCapture log;
    LoadGameScene();
    ASSERT_TRUE(Game::Initialized);
    EXPECT_EQ(Trellis::ToText(LiveValueOf(save.field)), Trellis::ToText(save.loaded));
    EXPECT_EQ(log.Count(save.logged), 1);
    EXPECT_EQ(log.Count("could not be loaded"), 0) << "valid progress is kept, not set aside";

    // Read after the repair, so each case counts on from its own loaded level: NegativeLevel goes
    // from 0 to 1, DuplicateRecord from 4 to 5.
    const std::int32_t levelBefore = LevelManager::LevelIndex;
    Game::LevelComplete();
    Game::Continue();
    Run(0.5f);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(LevelManager::LevelIndex, levelBefore + 1);

    Trellis::Save::FinishWrite();  // the level-end save is written off the frame
    const std::vector<std::filesystem::path> backups = RepairBackups();
    // Exactly one: the save at the level's end must not add a second backup.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Bytes(backups.front()), original);
    EXPECT_NE(Bytes(Trellis::Save::SavePath()), original) << "the repaired values were saved";
}

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Negative and NaN numbers load as 0. Arrays come to 100 entries with those that fit kept: {1} is
// padded with zeros, and a million entries are cut to the first hundred. Of two records for one
// field the later wins, so 3 followed by 4 loads as 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImplausibleSaveTest,
    ::testing::Values(
        ImplausibleSave{"NegativeLevel", "LevelIndex", std::int32_t{-1}, std::nullopt,
                        std::int32_t{0}, "LevelManager.LevelIndex was -1, set to 0"},
        ImplausibleSave{"LowestLevel", "LevelIndex", kIntMin, std::nullopt, std::int32_t{0},
                        "LevelManager.LevelIndex was -2147483648, set to 0"},
        ImplausibleSave{"NegativeCoffeeIndex", "CoffeeIndex", std::int32_t{-3}, std::nullopt,
                        std::int32_t{0}, "LevelManager.CoffeeIndex was -3, set to 0"},
        ImplausibleSave{"NaNBalance", "_balance", std::nan(""), std::nullopt, 0.0,
                        "CurrencyManager._balance was nan, set to 0"},
        ImplausibleSave{"NegativeBalance", "_balance", -1e308, std::nullopt, 0.0,
                        "CurrencyManager._balance was -1e+308, set to 0"},
        ImplausibleSave{"ShortArray", "completedHardLevels", std::vector<std::int32_t>{1},
                        std::nullopt, CompletedFirstOf(100),
                        "completedHardLevels held 1 entries, its size is 100"},
        ImplausibleSave{"LongArray", "completedHardLevels", CompletedFirstOf(1000000), std::nullopt,
                        CompletedFirstOf(100),
                        "completedHardLevels held 1000000 entries, its size is 100"},
        ImplausibleSave{"EmptyArray", "unlockedHardLevels", std::vector<std::int32_t>{},
                        std::nullopt, std::vector<std::int32_t>(100),
                        "unlockedHardLevels held 0 entries, its size is 100"},
        ImplausibleSave{"DuplicateRecord", "LevelIndex", std::int32_t{3}, std::int32_t{4},
                        std::int32_t{4}, "LevelIndex has more than one record"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// At its limit the level counter stays put: it never wraps to a level that cannot be played.
TEST_F(GameStartupTest, ALevelCounterAtItsLimitDoesNotOverflowAtTheNextCompletion) {
    // Only the field and its saved value matter here, as WriteSaveWith reads nothing else but the
    // absent duplicate.
    WriteSaveWith({"", "LevelIndex", kIntMax, std::nullopt, kIntMax, ""});
    LoadGameScene();
    ASSERT_EQ(LevelManager::LevelIndex, kIntMax);

    Game::LevelComplete();
    Game::Continue();
    Run(0.5f);
    // Adding one to 2147483647 would overflow a signed 32-bit integer, so the completion must
    // leave the index unchanged while play still goes on.
    EXPECT_EQ(LevelManager::LevelIndex, kIntMax);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_TRUE(RepairBackups().empty()) << "nothing needed a repair";
}

}  // namespace
