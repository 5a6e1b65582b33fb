/*
 * Simulates reads of the preference files that fail with a system error, and checks what is kept,
 * where, and how it returns. The fixture saves two values and remembers the exact text of
 * prefs.json. A test then restarts the store with failing reads, makes changes, and restarts it
 * with working reads to see both merged. A second restart shows whether the merged values reached
 * prefs.json, because the file beside it is gone by then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/prefs/Prefs.h"
#include "support/DataFolder.h"
#include "support/FailingReads.h"

// A preferences file that the system fails to read is not a damaged one: it is never set aside
// or written over, and what is changed meanwhile is kept beside it and taken back later.
namespace {

using Platform::Prefs;

constexpr const char* kBeside = "prefs.json.while-unreadable";

class PrefsUnreadableTest : public ::testing::Test {
protected:
    PrefsUnreadableTest() {
        Prefs::SetInt("FreePicker", 1);
        Prefs::SetInt("WindowWidth", 400);
        // The exact text is kept so that later comparisons notice even a rewrite with the same
        // values.
        stored = folder.Read("prefs.json");
    }
    // A new process whose reads of the named files fail for as long as `change` runs.
    static void RestartUnreadable(const std::vector<std::string>& files, auto change) {
        // The store is dropped first, so its next load falls inside the failing reads. `change`
        // must therefore touch Prefs, or nothing is loaded while they fail.
        Platform::StaticReset::ResetAll();
        const Testing::FailingReads failing(files);
        change();
    }

    // Members are built before the constructor's body runs, so the folder is in place when the
    // first value is saved.
    Testing::DataFolder folder;
    std::string stored;
};

struct ReadFailure {
    const char* name;
    int failingReads;
    // True when the failures outlast the three tries Prefs makes, so that the load gives up.
    bool lasting;
};

void PrintTo(const ReadFailure& c, std::ostream* os) {
    *os << c.name;
}

class PrefsReadFailureTest : public PrefsUnreadableTest,
                             public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(PrefsReadFailureTest, IsRetriedAndALastingOneLeavesTheFileAsItIs) {
    Platform::StaticReset::ResetAll();
    Platform::LogCapture log;
    {
        const Testing::FailingReads failing({"prefs.json"}, GetParam().failingReads);
        // After two failures the third try still reads the stored 1; a lasting failure gives the
        // default 0.
        EXPECT_EQ(Prefs::GetInt("FreePicker"), GetParam().lasting ? 0 : 1);
    }
    // Reads work again by now, but a store that gave up on prefs.json keeps away from it for the
    // rest of the run and saves this beside it.
    Prefs::SetInt("WindowWidth", 640);

    EXPECT_EQ(folder.Read("prefs.json") == stored, GetParam().lasting);
    EXPECT_EQ(std::filesystem::exists(folder / kBeside), GetParam().lasting);
    EXPECT_EQ(log.Count("Input/output error after 3 tries"), GetParam().lasting ? 1 : 0);
    EXPECT_EQ(log.Count("corrupt"), 0) << "an unread file is not set aside as damaged";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, PrefsReadFailureTest,
    ::testing::Values(ReadFailure{"once", 1, false}, ReadFailure{"twice", 2, false},
                      ReadFailure{"always", std::numeric_limits<int>::max(), true}));

TEST_F(PrefsUnreadableTest, ChangesKeptBesideGoOnAtTheNextUnreadableStartAndReturnOnceItReads) {
    RestartUnreadable({"prefs.json"}, [] {
        Prefs::SetInt("WindowWidth", 640);
        Prefs::SetInt("ChallengeAnnouncement", 1);
    });
    RestartUnreadable({"prefs.json"}, [] {
        // The value can come only from the file beside, as prefs.json is still unreadable in this
        // second run.
        EXPECT_EQ(Prefs::GetInt("ChallengeAnnouncement"), 1);
        Prefs::SetInt("FreeBonusRow", 1);
    });
    EXPECT_EQ(folder.Read("prefs.json"), stored);

    Platform::StaticReset::ResetAll();
    EXPECT_EQ(Prefs::GetInt("FreePicker"), 1) << "the file's own values stay";
    EXPECT_EQ(Prefs::GetInt("WindowWidth"), 640) << "a change made beside is newer";
    EXPECT_EQ(Prefs::GetInt("ChallengeAnnouncement"), 1);
    EXPECT_EQ(Prefs::GetInt("FreeBonusRow"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / kBeside));
    // The file beside is already gone, so the value read after this restart must come from
    // prefs.json.
    Platform::StaticReset::ResetAll();
    EXPECT_EQ(Prefs::GetInt("WindowWidth"), 640) << "taken back into prefs.json itself";
}

TEST_F(PrefsUnreadableTest, KeysDeletedWhileTheFileWasUnreadableStayDeletedWhenItReads) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)();
        // The checks pass -1 as the default to GetInt, which works because no case stores -1
        // itself.
        int freePicker;  // -1: absent
        int windowWidth;
    };
    const std::vector<Case> cases{
        {"one key", [] { Prefs::DeleteKey("FreePicker"); }, -1, 400},
        {"all keys", [] { Prefs::DeleteAll(); }, -1, -1},
        {"all, then one set again",
         [] {
             // The later set must not bring the other keys back: FreePicker stays deleted while
             // WindowWidth returns as 640.
             Prefs::DeleteAll();
             Prefs::SetInt("WindowWidth", 640);
         },
         -1, 640},
        {"deleted, then set again",
         [] {
             // In this order the set is the newer change, so it wins over the deletion.
             Prefs::DeleteKey("FreePicker");
             Prefs::SetInt("FreePicker", 2);
         },
         2, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has merged its changes into prefs.json, so each case starts again from
        // the original text.
        folder.Write("prefs.json", stored);
        RestartUnreadable({"prefs.json"}, c.change);
        EXPECT_EQ(folder.Read("prefs.json"), stored);

        Platform::StaticReset::ResetAll();
        EXPECT_EQ(Prefs::GetInt("FreePicker", -1), c.freePicker);
        EXPECT_EQ(Prefs::GetInt("WindowWidth", -1), c.windowWidth);
        EXPECT_FALSE(std::filesystem::exists(folder / kBeside));
        Platform::StaticReset::ResetAll();
        EXPECT_EQ(Prefs::GetInt("FreePicker", -1), c.freePicker) << "and so in prefs.json itself";
    }
}

TEST_F(PrefsUnreadableTest, WhileNeitherFileCanBeReadNothingIsWritten) {
    // This leaves a file beside prefs.json, so that the next run has two files it cannot read.
    RestartUnreadable({"prefs.json"}, [] { Prefs::SetInt("ChallengeAnnouncement", 1); });
    const std::string beside = folder.Read(kBeside);
    Platform::LogCapture log;

    RestartUnreadable({"prefs.json", kBeside}, [] { Prefs::SetInt("FreeBonusRow", 1); });

    // There is no restart before this read, so it still sees the memory of the run that could not
    // save.
    EXPECT_EQ(Prefs::GetInt("FreeBonusRow"), 1) << "kept in memory";
    EXPECT_EQ(folder.Read("prefs.json"), stored);
    EXPECT_EQ(folder.Read(kBeside), beside);
    EXPECT_EQ(log.Count("no preference is saved in this run"), 1);
}

}  // namespace
