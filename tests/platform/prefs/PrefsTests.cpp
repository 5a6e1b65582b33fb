/*
 * Checks the integer preference store and the two helpers beside it, the atomic file write and the
 * folder lock. Each test works in a DataFolder of its own, and Prefs reads and writes prefs.json
 * there. Values live in memory after the first access, so a check before RestartStore sees the
 * memory and one after it sees what reached the disk. Damaged files are planted by hand before the
 * first access, since that access is what loads them.
 */
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/FolderLock.h"
#include "support/DataFolder.h"
#include "support/FileSizeLimit.h"

namespace {

using Platform::Prefs;

// What a new process sees: the in-memory store is dropped, the files stay.
void RestartStore() {
    // The next Prefs call after this loads the file again. A test must call it before expecting
    // Prefs to notice a file it has planted or changed.
    Platform::StaticReset::ResetAll();
}

TEST(Prefs, AbsentKeysReadZeroOrTheGivenDefault) {
    Testing::DataFolder folder;
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 0);
    EXPECT_EQ(Prefs::GetInt("FreePicker", 7), 7);
    EXPECT_FALSE(Prefs::HasKey("FreePicker"));
    EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath())) << "reading alone writes nothing";
}

TEST(Prefs, ValuesSurviveARestartOfTheStore) {
    Testing::DataFolder folder;
    Prefs::SetInt("FreePicker", 1);
    Prefs::SetInt("ChallengeAnnouncement", -42);
    Prefs::SetInt("FreeRewindUsed", 3);
    Prefs::DeleteKey("FreeRewindUsed");

    RestartStore();
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 1);
    EXPECT_EQ(Prefs::GetInt("ChallengeAnnouncement"), -42);
    EXPECT_FALSE(Prefs::HasKey("FreeRewindUsed"));
    // Searching the raw text also fixes the spacing after the colon, so a compact form of the same
    // JSON would fail.
    EXPECT_NE(folder.Read("prefs.json").find("\"FreePicker\": 1"), std::string::npos)
        << "the file is meant to be readable: " << folder.Read("prefs.json");
}

TEST(Prefs, DeleteAllEmptiesTheStoreOnDiskToo) {
    Testing::DataFolder folder;
    Prefs::SetInt("FreePicker", 1);
    Prefs::SetInt("FreeBonusRowUsed", 1);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("FreePicker"));
    // Up to here the emptiness was that of the memory; after the restart it is that of the file.
    RestartStore();
    EXPECT_FALSE(Prefs::HasKey("FreePicker"));
    EXPECT_FALSE(Prefs::HasKey("FreeBonusRowUsed"));
}

TEST(Prefs, AnInterruptedWriteLeavesTheOldValuesReadable) {
    Testing::DataFolder folder;
    Prefs::SetInt("FreePicker", 1);
    // A crash after the temporary file was partly written and before the rename.
    folder.Write("prefs.json.tmp", "{\"format\": 1, \"values\": {\"FreePic");

    RestartStore();
    Platform::LogCapture log;
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 1);
    // The cut-off temporary file is passed over without a warning, since prefs.json itself is
    // whole.
    EXPECT_TRUE(log.Lines().empty());
    Prefs::SetInt("FreeRewindUsed", 1);  // the stale temporary file is simply replaced
    RestartStore();
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 1);
    EXPECT_EQ(Prefs::GetInt("FreeRewindUsed"), 1);
}

TEST(Prefs, AFailedWriteKeepsTheFileAndTheValueInMemory) {
    Testing::DataFolder folder;
    Prefs::SetInt("FreePicker", 1);

    Platform::LogCapture log;
    {
        // Writes fail for as long as this object lives, so the block ends before the results are
        // looked at.
        const Testing::FileSizeLimit full;
        Prefs::SetInt("FreePicker", 2);
    }
    // The new value holds for this run although it was not saved; the restart below brings back
    // the 1 still on disk.
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 2);
    ASSERT_EQ(log.Count("preferences not saved"), 1);
    EXPECT_NE(log.Lines()[0].text.find("prefs.json.tmp"), std::string::npos) << log.Lines()[0].text;

    RestartStore();
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 1);
}

struct CorruptCase {
    const char* name;
    const char* contents;
    // A piece of text the warning must contain, so that it tells which check turned the file down.
    const char* reason;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* out) {
    *out << c.name;
}

class CorruptPrefs : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptPrefs, ReadsEmptyAndIsKeptAsideWithAWarning) {
    Testing::DataFolder folder;
    folder.Write("prefs.json", GetParam().contents);

    Platform::LogCapture log;
    // This first read loads the file, finds it damaged and moves it aside. The HasKey after it
    // must not warn a second time, hence exactly one log line.
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 0);
    EXPECT_FALSE(Prefs::HasKey("FreePicker"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Warning);
    const std::string& warning = log.Lines()[0].text;
    EXPECT_NE(warning.find((folder / "prefs.json").string()), std::string::npos) << warning;
    EXPECT_NE(warning.find("prefs.json.corrupt"), std::string::npos) << warning;
    EXPECT_NE(warning.find(GetParam().reason), std::string::npos) << warning;
    // The damaged contents are kept unchanged under the new name, and the old name is free for a
    // fresh file.
    EXPECT_EQ(folder.Read("prefs.json.corrupt"), GetParam().contents);
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json"));

    Prefs::SetInt("FreePicker", 1);  // the store works on, in a fresh file
    RestartStore();
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 1);
}

// 4294967296 is 2 to the 32nd; cut down to 32 bits it would quietly become 0, so it has to be
// refused. The case names become part of the test names, which is why they contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, CorruptPrefs,
    ::testing::Values(CorruptCase{"Truncated", "{\"format\": 1, \"values\": {\"Free", "parse"},
                      CorruptCase{"NotAnObject", "[1, 2]", "format"},
                      CorruptCase{"UnknownVersion", "{\"format\": 9, \"values\": {}}", "format"},
                      CorruptCase{"NoValues", "{\"format\": 1}", "values"},
                      CorruptCase{"TextValue",
                                  "{\"format\": 1, \"values\": {\"FreePicker\": \"1\"}}",
                                  "FreePicker"},
                      CorruptCase{"TooBig",
                                  "{\"format\": 1, \"values\": {\"FreePicker\": 4294967296}}",
                                  "32-bit"},
                      CorruptCase{"Empty", "", "parse"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Prefs, ASecondCorruptFileDoesNotOverwriteTheFirstOneKeptAside) {
    Testing::DataFolder folder;
    Platform::LogCapture log;
    // Plain words are not JSON, so the HasKey call is enough to load the file and have it set
    // aside.
    folder.Write("prefs.json", "first");
    (void)Prefs::HasKey("x");
    // Without the restart the store would go on from memory and never look at the second file.
    RestartStore();
    folder.Write("prefs.json", "second");
    (void)Prefs::HasKey("x");
    EXPECT_EQ(folder.Read("prefs.json.corrupt"), "first");
    EXPECT_EQ(folder.Read("prefs.json.corrupt-2"), "second");
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    Testing::DataFolder folder;
    // The old text is the longer one, so writing over it in place without cutting it off would
    // leave a tail behind.
    folder.Write("data", "old contents, longer than the new");
    EXPECT_EQ(Platform::WriteFileAtomically(folder / "data", "new"), "");
    EXPECT_EQ(folder.Read("data"), "new");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"data"});
}

TEST(AtomicFile, AFailedWriteLeavesTheFileAndNoTemporary) {
    Testing::DataFolder folder;
    folder.Write("data", "kept");
    // A file cannot be renamed over a directory, so the write fails at its last step, when the
    // temporary file already exists and has to be removed.
    std::filesystem::create_directory(folder / "data.d");
    const std::string error = Platform::WriteFileAtomically(folder / "data.d", "new");
    EXPECT_NE(error.find("cannot replace " + (folder / "data.d").string()), std::string::npos)
        << error;
    EXPECT_EQ(folder.Read("data"), "kept");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        files.push_back(entry.path().filename().string());
    }
    // Directory entries come in no fixed order, so they are sorted before the comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"data", "data.d"}));
}

TEST(FolderLock, OneHolderPerFolderUntilItsLockEnds) {
    Testing::DataFolder folder;
    std::string error;
    // Both attempts come from this one process, so the lock must turn away a second holder here as
    // well as in another process.
    auto first = Platform::FolderLock::Take(folder / "player", error);
    ASSERT_NE(first, nullptr) << error;
    struct Case {
        const char* name;
        std::filesystem::path folder;
        bool taken;
    };
    for (const Case& c : {Case{"same folder", folder / "player", false},
                          Case{"another folder", folder / "other", true}}) {
        SCOPED_TRACE(c.name);
        // Text left by an earlier case would otherwise be compared as if it belonged to this one.
        error.clear();
        // This lock ends with the loop body, so it does not carry over into the next case.
        const auto second = Platform::FolderLock::Take(c.folder, error);
        EXPECT_EQ(second != nullptr, c.taken);
        EXPECT_EQ(error, c.taken ? ""
                                 : "the data folder " + c.folder.string() +
                                       " is in use by another process");
    }
    // Dropping the lock object frees the folder, and the same path can then be taken again.
    first.reset();
    EXPECT_NE(Platform::FolderLock::Take(folder / "player", error), nullptr) << error;
}

}  // namespace
