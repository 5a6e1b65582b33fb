#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/FrameWork.h"
#include "economy/CurrencyManager.h"
#include "economy/EXPManager.h"
#include "economy/QuestManager.h"
#include "economy/SouvenirManager.h"
#include "levels/LevelManager.h"
#include "levels/MultiStageLevel.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Behaviour.h"
#include "save/Save.h"
#include "save/SaveAttributeFinder.h"
#include "save/SaveError.h"
#include "save/SaveField.h"
#include "save/SaveFile.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "support/DataFolder.h"
#include "support/FileSizeLimit.h"

// Owners that must never take part in saving, whatever they mark, and one retired field.
namespace Brewline {
struct GameOwner : Platform::Behaviour {
    static inline std::int32_t marked = 0;
};
}  // namespace Brewline
namespace Trellis::UI {
struct ScreenOwner : Platform::Behaviour {
    static inline std::int32_t marked = 0;
};
}  // namespace Trellis::UI
namespace Trellis {
struct PlainOwner {
    static inline std::int32_t marked = 0;
};
struct RetiredOwner : Platform::Behaviour {
    static inline std::int32_t retired = 0;
};
}  // namespace Trellis

namespace {

using Trellis::LevelManager;
using Trellis::SaveValue;

const Trellis::SaveFields<Brewline::GameOwner> gameFields{
    Trellis::Saved(Brewline::GameOwner::marked, "marked", {5})};
const Trellis::SaveFields<Trellis::UI::ScreenOwner> screenFields{
    Trellis::Saved(Trellis::UI::ScreenOwner::marked, "marked", {5})};
const Trellis::SaveFields<Trellis::PlainOwner> plainFields{
    Trellis::Saved(Trellis::PlainOwner::marked, "marked", {5})};
const Trellis::SaveFields<Trellis::RetiredOwner> retiredFields{Trellis::Saved(
    Trellis::RetiredOwner::retired, "retired", {5}, Trellis::DeprecatedSaveAttribute{})};

struct ExpectedField {
    std::string owner;
    std::string field;
    SaveValue value;
};

std::vector<ExpectedField> ExpectedDefaults() {
    return {
        {"Trellis::AudioManager", "AudioEnabled", true},
        {"Trellis::CurrencyManager", "_balance", 0.0},
        {"Trellis::CurrencyManager", "_premiumBalance", std::uint32_t{0}},
        {"Trellis::EXPManager", "EXP", std::bit_cast<float>(std::uint32_t{1})},
        {"Trellis::LevelManager", "LevelIndex", std::int32_t{0}},
        {"Trellis::LevelManager", "CoffeeIndex", std::int32_t{0}},
        {"Trellis::LevelManager", "unlockedHardLevels", std::vector<std::int32_t>(100)},
        {"Trellis::LevelManager", "completedHardLevels", std::vector<std::int32_t>(100)},
        {"Trellis::LevelManager", "unlockedLegendaryLevels", std::vector<std::int32_t>(50)},
        {"Trellis::LevelManager", "completedLegendaryLevels", std::vector<std::int32_t>(50)},
        {"Trellis::MultiStageLevel", "StageIndex", std::int32_t{0}},
        {"Trellis::QuestManager", "QuestCompleted", std::vector<bool>{true, false, false}},
        {"Trellis::QuestManager", "AchievementProgress", std::vector<float>{0.0f, 0.0f, 0.0f}},
        {"Trellis::QuestManager", "QuestReward", std::vector<std::int32_t>{1, 1, 1}},
        {"Trellis::SouvenirManager", "_souvenirLevel", std::int32_t{0}},
        {"Trellis::HapticManager", "HapticEnabled", true},
        {"Trellis::Core::FrameWork", "_version", std::uint8_t{0}},
    };
}

// Every persisted field away from its default, each with a value its type alone can hold and
// the game can play.
void SetEveryFieldAwayFromDefault() {
    Trellis::AudioManager::AudioEnabled = false;
    Trellis::CurrencyManager::_balance = 1234.5678901234;
    Trellis::CurrencyManager::_premiumBalance = 4000000000u;
    Trellis::EXPManager::EXP = std::bit_cast<float>(std::uint32_t{0x3F800001});
    LevelManager::LevelIndex = 2147483000;
    LevelManager::CoffeeIndex = 9;
    LevelManager::unlockedHardLevels = std::vector<std::int32_t>(100, 1);
    LevelManager::completedHardLevels = std::vector<std::int32_t>(100, 0);
    LevelManager::completedHardLevels.at(2) = 1;
    LevelManager::unlockedLegendaryLevels = std::vector<std::int32_t>(50, 1);
    LevelManager::completedLegendaryLevels = std::vector<std::int32_t>(50, 1);
    Trellis::MultiStageLevel::StageIndex = 2;
    Trellis::QuestManager::QuestCompleted = {false, true, true};
    Trellis::QuestManager::AchievementProgress = {0.25f, -1.5f, 1e-40f};
    Trellis::QuestManager::QuestReward = {7, 8, 9};
    Trellis::SouvenirManager::_souvenirLevel = 3;
    Trellis::HapticManager::HapticEnabled = false;
    Trellis::Core::FrameWork::_version = 255;
}

std::vector<ExpectedField> LiveFields() {
    std::vector<ExpectedField> live;
    for (const Trellis::SaveData& record : Trellis::SaveAttributeFinder::GetSaveFields()) {
        live.push_back({record.FieldInfo().DeclaringTypeQualifiedName(), record.FieldName(),
                        record.GetValue()});
    }
    return live;
}

void ExpectSameFields(const std::vector<ExpectedField>& actual,
                      const std::vector<ExpectedField>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].owner + "." + expected[i].field);
        EXPECT_EQ(actual[i].owner, expected[i].owner);
        EXPECT_EQ(actual[i].field, expected[i].field);
        EXPECT_EQ(Trellis::TypeOf(actual[i].value), Trellis::TypeOf(expected[i].value));
        EXPECT_EQ(Trellis::ToText(actual[i].value), Trellis::ToText(expected[i].value));
        EXPECT_TRUE(actual[i].value == expected[i].value);
    }
}

const Trellis::SaveField& FieldNamed(const char* owner, const char* name) {
    const Trellis::SaveField* field = Trellis::SaveAttributeFinder::Resolve(owner, name);
    EXPECT_NE(field, nullptr) << owner << "." << name;
    return *field;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class SaveTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    std::filesystem::path savePath = folder / "save.dat";
};

TEST_F(SaveTest, FirstStartAppliesEveryDefaultWithItsExactTypeAndWritesNothing) {
    Trellis::Save::Load();

    ExpectSameFields(LiveFields(), ExpectedDefaults());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Trellis::EXPManager::EXP), 0x00000001u);
    EXPECT_FALSE(std::filesystem::exists(savePath));
    EXPECT_EQ(Trellis::Save::SavePath(), folder.Path().string() + "/save.dat");
}

TEST_F(SaveTest, BeforeTheLoadEveryFieldHoldsItsZeroValue) {
    for (const Trellis::SaveData& record : Trellis::SaveAttributeFinder::GetSaveFields()) {
        SCOPED_TRACE(record.FieldName());
        EXPECT_TRUE(record.GetValue() == Trellis::ZeroValue(record.FieldInfo().FieldType()));
    }
}

TEST_F(SaveTest, SaveThenLoadInAFreshProcessRestoresEveryFieldExactly) {
    SetEveryFieldAwayFromDefault();
    const std::vector<ExpectedField> saved = LiveFields();
    Trellis::Save::SaveGame();
    ASSERT_EQ(Trellis::Save::SaveDataArray()->size(), 17u);

    Platform::StaticReset::ResetAll();
    EXPECT_EQ(LevelManager::LevelIndex, 0);
    Trellis::Save::Load();

    ExpectSameFields(LiveFields(), saved);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Trellis::EXPManager::EXP), 0x3F800001u);
}

TEST_F(SaveTest, AnOlderFileLeavesMissingScalarsAsTheyWereAndGivesMissingArraysTheirDefaults) {
    Trellis::Save::SaveGame(
        {Trellis::SaveData(FieldNamed("Trellis::LevelManager", "LevelIndex"), std::int32_t{12})});
    Platform::StaticReset::ResetAll();
    Trellis::CurrencyManager::_balance = 55.0;

    Trellis::Save::Load();

    EXPECT_EQ(LevelManager::LevelIndex, 12);
    EXPECT_EQ(Trellis::CurrencyManager::_balance, 55.0);
    EXPECT_FALSE(Trellis::AudioManager::AudioEnabled);  // zero value, not the default
    EXPECT_EQ(Trellis::EXPManager::EXP, 0.0f);
    EXPECT_EQ(LevelManager::completedHardLevels, std::vector<std::int32_t>(100));
    EXPECT_EQ(Trellis::QuestManager::QuestReward, (std::vector<std::int32_t>{1, 1, 1}));
}

TEST_F(SaveTest, AStoredArrayOfAnotherLengthTakesItsSizeAndKeepsItsEntries) {
    Trellis::Save::Load();
    LevelManager::unlockedHardLevels.assign(80, 1);
    Trellis::Save::SaveGame();
    Platform::StaticReset::ResetAll();

    Trellis::Save::Load();

    std::vector<std::int32_t> expected(100, 0);
    std::fill_n(expected.begin(), 80, 1);
    EXPECT_EQ(LevelManager::unlockedHardLevels, expected);
    EXPECT_EQ(LevelManager::completedHardLevels.size(), 100u);
}

TEST_F(SaveTest, AValueOfAnotherTypeFailsTheLoadBeforeAnyFieldChanges) {
    Trellis::Save::SaveGame({
        Trellis::SaveData(FieldNamed("Trellis::LevelManager", "CoffeeIndex"), std::int32_t{7}),
        Trellis::SaveData(FieldNamed("Trellis::LevelManager", "LevelIndex"), 2.5f),
        Trellis::SaveData(FieldNamed("Trellis::MultiStageLevel", "StageIndex"), std::int32_t{9}),
    });
    Platform::StaticReset::ResetAll();

    try {
        Trellis::Save::Load();
        FAIL() << "a float loaded into an int32 field";
    } catch (const Trellis::SaveError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(savePath.string()), std::string::npos) << message;
        EXPECT_NE(message.find("Trellis::LevelManager.LevelIndex"), std::string::npos) << message;
    }
    EXPECT_EQ(LevelManager::CoffeeIndex, 0);
    EXPECT_EQ(LevelManager::LevelIndex, 0);
    EXPECT_EQ(Trellis::MultiStageLevel::StageIndex, 0);
    EXPECT_TRUE(LevelManager::completedHardLevels.empty());
}

struct DeleteCase {
    bool filePresent;
    bool debug;
    const char* expectedLine;  // null: nothing logged
};

class SaveDeleteTest : public SaveTest, public ::testing::WithParamInterface<DeleteCase> {};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << (c.filePresent ? "file" : "no file") << (c.debug ? ", debug" : "");
}

TEST_P(SaveDeleteTest, ClearsThePreferencesAndAnnouncesBeforeTouchingTheFile) {
    const DeleteCase c = GetParam();
    Trellis::Save::Load();
    LevelManager::LevelIndex = 4;
    if (c.filePresent) {
        Trellis::Save::SaveGame();
    }
    Platform::Prefs::SetInt("FreePicker", 1);
    int raised = 0;
    bool fileStoodWhenRaised = false;
    bool prefsEmptyWhenRaised = false;
    Trellis::Save::OnSaveDeleted.Subscribe([&] {
        ++raised;
        fileStoodWhenRaised = std::filesystem::exists(savePath);
        prefsEmptyWhenRaised = !Platform::Prefs::HasKey("FreePicker");
    });
    Platform::LogCapture log;

    Trellis::Save::DeleteSave(c.debug);

    EXPECT_EQ(raised, 1);
    EXPECT_EQ(fileStoodWhenRaised, c.filePresent);
    EXPECT_TRUE(prefsEmptyWhenRaised);
    EXPECT_FALSE(std::filesystem::exists(savePath));
    EXPECT_FALSE(Trellis::Save::SaveDataArray().has_value());
    if (c.expectedLine) {
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.expectedLine});
    } else {
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(LevelManager::LevelIndex, 4);
    Trellis::Save::SaveGame();
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::LevelIndex, 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveDeleteTest,
                         ::testing::Values(DeleteCase{true, false, nullptr},
                                           DeleteCase{true, true, "Save deleted!"},
                                           DeleteCase{false, false, "There is no save data!"},
                                           DeleteCase{false, true, "There is no save data!"}));

TEST_F(SaveTest, OwnersOutsideTheFrameworkOrNotBehavioursAreNeverSavedLoadedOrDefaulted) {
    Brewline::GameOwner::marked = 1;
    Trellis::UI::ScreenOwner::marked = 1;
    Trellis::PlainOwner::marked = 1;

    Trellis::Save::Load();
    Trellis::Save::SaveGame();

    EXPECT_EQ(Brewline::GameOwner::marked, 1);
    EXPECT_EQ(Trellis::UI::ScreenOwner::marked, 1);
    EXPECT_EQ(Trellis::PlainOwner::marked, 1);
    EXPECT_EQ(LiveFields().size(), 17u);
    for (const char* owner :
         {"Brewline::GameOwner", "Trellis::UI::ScreenOwner", "Trellis::PlainOwner"}) {
        EXPECT_EQ(Trellis::SaveAttributeFinder::Resolve(owner, "marked"), nullptr) << owner;
    }
    const std::string bytes(reinterpret_cast<const char*>(ReadBytes(savePath).data()),
                            ReadBytes(savePath).size());
    EXPECT_EQ(bytes.find("marked"), std::string::npos);
    EXPECT_EQ(Trellis::Save::GetDefaultValues().count("marked"), 0u);
}

TEST_F(SaveTest, ARetiredFieldIsAssignedFromAnOlderFileOnceAndThenDropsOut) {
    Trellis::Save::SaveGame(
        {Trellis::SaveData(FieldNamed("Trellis::RetiredOwner", "retired"), std::int32_t{42})});
    Trellis::Save::Load();
    EXPECT_EQ(Trellis::RetiredOwner::retired, 42);

    Trellis::Save::SaveGame();
    for (const Trellis::SaveData& record : *Trellis::Save::SaveDataArray()) {
        EXPECT_NE(record.FieldName(), "retired");
    }
    Trellis::RetiredOwner::retired = 0;
    Trellis::Save::Load();
    EXPECT_EQ(Trellis::RetiredOwner::retired, 0);
}

TEST_F(SaveTest, CurrentValuesWithNoFileApplyTheDefaultsAndWriteThem) {
    const std::vector<Trellis::SaveData> records = Trellis::Save::GetCurrentValues();

    EXPECT_TRUE(std::filesystem::exists(savePath));
    EXPECT_TRUE(Trellis::AudioManager::AudioEnabled);
    ASSERT_EQ(records.size(), 17u);
    EXPECT_EQ(records[3].ToString(), "EXP,1e-45");
    EXPECT_EQ(records[11].ToString(), "QuestCompleted,[true, false, false]");
}

TEST_F(SaveTest, DefaultsAreKeyedByFieldName) {
    const auto defaults = Trellis::Save::GetDefaultValues();

    EXPECT_EQ(defaults.size(), 17u);
    EXPECT_TRUE(defaults.at("_premiumBalance").DefaultValue == SaveValue{std::int32_t{0}});
    EXPECT_TRUE(defaults.at("HapticEnabled").DefaultValue == SaveValue{true});
}

TEST_F(SaveTest, ADefaultThatDoesNotConvertGivesTheZeroValue) {
    std::uint8_t narrow = 9;
    std::vector<float> floats{1.0f};
    const Trellis::SaveOwner owner{"Trellis::Scratch", typeid(int), true};
    const Trellis::SaveField tooWide(owner, Trellis::Saved(narrow, "narrow", {300}));
    const Trellis::SaveField wrongArray(
        owner, Trellis::Saved(floats, "floats", {std::vector<std::int32_t>{1}}));
    Platform::LogCapture log;

    Trellis::SaveAttributeFinder::SetDefaultValue(tooWide);
    Trellis::SaveAttributeFinder::SetDefaultValue(wrongArray);

    EXPECT_EQ(narrow, 0);
    EXPECT_TRUE(floats.empty());
    EXPECT_EQ(log.Count("Trellis::Scratch.narrow"), 1);
}

TEST(SaveValueConversion, IntegersBecomeTheFieldsNumericTypeWhenTheyFit) {
    using Trellis::ConvertTo;
    using Trellis::SaveValueType;
    EXPECT_TRUE(*ConvertTo(std::int32_t{0}, SaveValueType::Double) == SaveValue{0.0});
    EXPECT_TRUE(*ConvertTo(std::int32_t{0}, SaveValueType::UInt32) == SaveValue{std::uint32_t{0}});
    EXPECT_TRUE(*ConvertTo(std::int32_t{255}, SaveValueType::UInt8) ==
                SaveValue{std::uint8_t{255}});
    EXPECT_FALSE(ConvertTo(std::int32_t{-1}, SaveValueType::UInt32));
    EXPECT_FALSE(ConvertTo(std::int32_t{256}, SaveValueType::UInt8));
    EXPECT_FALSE(ConvertTo(std::int32_t{1}, SaveValueType::Bool));
    EXPECT_FALSE(ConvertTo(0.5, SaveValueType::Int32));
}

// Damaged files ----------------------------------------------------------------------------

std::vector<std::uint8_t> GoodFile() {
    Trellis::Save::Load();
    Trellis::Save::SaveGame();
    return ReadBytes(Trellis::Save::SavePath());
}

struct Damage {
    const char* name;
    void (*damage)(std::vector<std::uint8_t>& save);  // in place
    const char* reason;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

std::vector<std::uint8_t> Reframed(const nlohmann::json& body) {
    return Trellis::SaveFile::Frame(nlohmann::json::to_cbor(body));
}

const Damage kDamages[] = {
    {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, "too short"},
    {"truncated", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 10); },
     "interrupted write"},
    {"length in the header one short",
     [](std::vector<std::uint8_t>& b) {
         const auto length = static_cast<std::uint32_t>(b.size() - 16 - 1);
         for (std::size_t i = 0; i < 4; ++i) {
             b[8 + i] = static_cast<std::uint8_t>(length >> (8 * i));
         }
     },
     "announces"},
    {"checksum of the body without its last byte",
     [](std::vector<std::uint8_t>& b) {
         const std::vector<std::uint8_t> cut(b.begin() + 16, b.end() - 1);
         const std::vector<std::uint8_t> cutFile = Trellis::SaveFile::Frame(cut);
         std::copy(cutFile.begin() + 12, cutFile.begin() + 16, b.begin() + 12);
     },
     "checksum"},
    {"one body byte flipped", [](std::vector<std::uint8_t>& b) { b[b.size() / 2] ^= 0x01; },
     "checksum"},
    {"wrong mark", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }, "TRSV"},
    {"newer format", [](std::vector<std::uint8_t>& b) { b[4] = 2; }, "format version 2"},
    {"not CBOR",
     [](std::vector<std::uint8_t>& b) {
         b = Trellis::SaveFile::Frame(std::vector<std::uint8_t>{0xFF, 0x00});
     },
     "CBOR"},
    {"not an array",
     [](std::vector<std::uint8_t>& b) {
         b = Reframed({{"class", "Trellis::LevelManager"}});
     },
     "not an array of records"},
    {"unknown field",
     [](std::vector<std::uint8_t>& b) {
         b = Reframed(nlohmann::json::array({{{"class", "Trellis::LevelManager"},
                                              {"field", "Gone"},
                                              {"fieldType", "int32"},
                                              {"type", "int32"},
                                              {"value", 1}}}));
     },
     "Trellis::LevelManager.Gone"},
    {"value out of its type's range",
     [](std::vector<std::uint8_t>& b) {
         b = Reframed(nlohmann::json::array({{{"class", "Trellis::Core::FrameWork"},
                                              {"field", "_version"},
                                              {"fieldType", "uint8"},
                                              {"type", "uint8"},
                                              {"value", 300}}}));
     },
     "no valid uint8"},
    {"nested past the cap",
     [](std::vector<std::uint8_t>& b) {
         std::vector<std::uint8_t> body(200000, 0x81);  // arrays of one element, 200000 deep
         body.push_back(0x01);
         b = Trellis::SaveFile::Frame(body);
     },
     "nests deeper"},
};

// The header's length and checksum are those of the body, the checksum by the IEEE CRC-32 (its
// check value for "123456789" is CBF43926), both little-endian.
TEST(SaveFileFrame, TheHeaderHoldsTheBodysLengthAndCrc32) {
    const std::string text = "123456789";
    const std::vector<std::uint8_t> file =
        Trellis::SaveFile::Frame(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(file.size(), 16u + text.size());
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 8, file.begin() + 16),
              (std::vector<std::uint8_t>{9, 0, 0, 0, 0x26, 0x39, 0xF4, 0xCB}));
}

class DamagedSaveTest : public SaveTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, FailsBeforeAssigningAnythingAndNamesTheFileAndTheFault) {
    std::vector<std::uint8_t> save = GoodFile();
    GetParam().damage(save);
    WriteBytes(savePath, save);
    Platform::StaticReset::ResetAll();
    LevelManager::LevelIndex = 3;

    try {
        Trellis::Save::Load();
        FAIL() << "the damaged file loaded";
    } catch (const Trellis::SaveError& error) {
        EXPECT_NE(std::string(error.what()).find(savePath.string()), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(LevelManager::LevelIndex, 3);
    EXPECT_FALSE(Trellis::AudioManager::AudioEnabled);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveTest, ::testing::ValuesIn(kDamages));

TEST_F(SaveTest, AnUnreadableFileIsKeptAsideAndTheDefaultsApply) {
    folder.Write("save.dat", "not a save");
    Platform::LogCapture log;

    Trellis::Save::SetAsideUnreadable("it is damaged");

    EXPECT_FALSE(std::filesystem::exists(savePath));
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().rfind("save.dat.unreadable-", 0), 0u);
    EXPECT_EQ(folder.Read(aside[0].filename().string()), "not a save");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Error);
    EXPECT_EQ(log.Count(savePath.string()), 1);
    EXPECT_EQ(log.Count("it is damaged"), 1);
    EXPECT_TRUE(Trellis::AudioManager::AudioEnabled);

    Trellis::Save::SaveGame();
    EXPECT_EQ(folder.Read(aside[0].filename().string()), "not a save");
}

// Set aside within the same second, the later files take numbered names beside the first.
TEST_F(SaveTest, DamagedSavesSetAsideOneAfterAnotherAreAllKept) {
    const std::vector<std::string> damaged{"first damage", "second damage", "third damage"};
    Platform::LogCapture log;
    for (const std::string& contents : damaged) {
        folder.Write("save.dat", contents);
        Trellis::Save::SetAsideUnreadable("it is damaged");
    }

    std::multiset<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().rfind("save.dat.unreadable-", 0), 0u)
            << entry.path();
        kept.insert(folder.Read(entry.path().filename().string()));
    }
    EXPECT_EQ(kept, std::multiset<std::string>(damaged.begin(), damaged.end()));
    EXPECT_EQ(log.Count("it was kept as"), 3);
}

// Interrupted writes -----------------------------------------------------------------------

TEST_F(SaveTest, ATemporaryFileLeftByAnInterruptedWriteDoesNotDisturbTheLastSave) {
    Trellis::Save::Load();
    LevelManager::LevelIndex = 6;
    Trellis::Save::SaveGame();
    folder.Write("save.dat.tmp", "half a save");
    Platform::StaticReset::ResetAll();

    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::LevelIndex, 6);

    LevelManager::LevelIndex = 7;
    Trellis::Save::SaveGame();
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::LevelIndex, 7);
}

// Level 6 saved, then the disk refuses writes while the game stands at level 7.
class FailingWriteTest : public SaveTest {
protected:
    void SetUp() override {
        Trellis::Save::Load();
        LevelManager::LevelIndex = 6;
        Trellis::Save::SaveGame();
        full.emplace();
        LevelManager::LevelIndex = 7;
    }
    void ExpectTheLastGoodSaveKept() {
        full.reset();
        Platform::StaticReset::ResetAll();
        Trellis::Save::Load();
        EXPECT_EQ(LevelManager::LevelIndex, 6);
    }
    [[nodiscard]] static std::string WriteError() {
        return "cannot write " + Trellis::Save::SavePath() + ".tmp-";
    }

    std::optional<Testing::FileSizeLimit> full;
};

TEST_F(FailingWriteTest, AWriteThatFailsReportsTheErrorAndKeepsTheLastGoodSave) {
    EXPECT_THROW(Trellis::Save::SaveGame(), Trellis::SaveError);
    Platform::LogCapture log;
    EXPECT_FALSE(Trellis::Save::TrySaveGame());
    EXPECT_EQ(log.Count(WriteError()), 1);
    ExpectTheLastGoodSaveKept();
}

// The level-end save: captured at the call, written off the frame, and in order with whatever
// touches the file next.
TEST_F(SaveTest, ABackgroundSaveHoldsTheGameAtTheCallAndComesBeforeTheNextUseOfTheFile) {
    Trellis::Save::Load();
    LevelManager::LevelIndex = 4;
    ASSERT_TRUE(Trellis::Save::TrySaveGameInBackground());
    LevelManager::LevelIndex = 9;  // after the call: not in that save
    EXPECT_TRUE(Trellis::Save::Exists()) << "Exists waits for the write";
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::LevelIndex, 4);

    LevelManager::LevelIndex = 5;
    ASSERT_TRUE(Trellis::Save::TrySaveGameInBackground());
    LevelManager::LevelIndex = 6;
    Trellis::Save::SaveGame();  // waits for the one before, so the newer save lands last
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::LevelIndex, 6);
}

// The periodic and level-end saves may still be on their way when the game is paused or closed:
// the pause save lands after them. The first and the newest of them always run (one waiting
// behind a write is replaced by a newer capture), and each that ran is reported once.
TEST_F(SaveTest, ThePauseSaveLandsAfterTheBackgroundSavesStillOnTheirWay) {
    Trellis::Save::Load();
    int saved = 0;
    Trellis::Save::OnSaved.Subscribe([&saved] { ++saved; });
    for (int level = 1; level <= 3; ++level) {
        LevelManager::LevelIndex = level;
        ASSERT_TRUE(Trellis::Save::TrySaveGameInBackground());
    }
    LevelManager::LevelIndex = 7;
    ASSERT_TRUE(Trellis::Save::TrySaveGame());
    EXPECT_GE(saved, 3);
    EXPECT_LE(saved, 4);
    EXPECT_EQ(Trellis::Save::FailedSaves(), 0);
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::LevelIndex, 7);
}

TEST_F(FailingWriteTest, ABackgroundWriteThatFailsIsLoggedOnceWhenWaitedForAndKeepsTheLast) {
    Platform::LogCapture log;
    EXPECT_TRUE(Trellis::Save::TrySaveGameInBackground()) << "the capture itself succeeded";
    Trellis::Save::FinishWrite();
    Trellis::Save::FinishWrite();
    EXPECT_EQ(log.Count("the game was not saved"), 1);
    EXPECT_EQ(log.Count(WriteError()), 1);
    EXPECT_EQ(Trellis::Save::FailedSaves(), 1) << "counted as a failed save, for the notice";
    EXPECT_FALSE(Trellis::Save::LastFailure().empty());
    ExpectTheLastGoodSaveKept();
}

}  // namespace
