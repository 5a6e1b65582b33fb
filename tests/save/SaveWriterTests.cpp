#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/LevelManager.h"
#include "platform/base/StaticReset.h"
#include "save/Save.h"
#include "save/SaveAttributeFinder.h"
#include "save/SaveError.h"
#include "save/SaveWriter.h"
#include "support/DataFolder.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Trellis::LevelManager;
using Trellis::SaveWriter;

constexpr SaveWriter::Capture kLiveFields = &Trellis::SaveAttributeFinder::RefreshSaveFields;

class SaveWriterTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    std::string path = (folder / "save.dat").string();
    std::vector<std::string> outcomes;
};

// A game that ends while its last saves are on their way keeps them: the writer's end waits for
// the write in flight and the one behind it, and the newest capture is the one on disk.
TEST_F(SaveWriterTest, EveryHandedWriteLandsBeforeTheWriterEndsAndTheNewestLast) {
    {
        SaveWriter writer;
        for (int level = 1; level <= 5; ++level) {
            LevelManager::LevelIndex = level;
            writer.Write(path, kLiveFields);
        }
        LevelManager::LevelIndex = 9;  // after the last capture: in no save
    }
    Platform::StaticReset::ResetAll();
    Trellis::Save::Load();
    EXPECT_EQ(LevelManager::LevelIndex, 5);
}

TEST_F(SaveWriterTest, EachWriteThatRanLeavesItsOutcomeOnceAndAFailureNamesTheFile) {
    SaveWriter writer;
    writer.Write(path, kLiveFields);
    writer.WaitForAll();
    writer.Write((folder / "missing" / "save.dat").string(), kLiveFields);
    writer.WaitForAll();
    EXPECT_FALSE(writer.IsBusy());

    writer.TakeOutcomes(outcomes);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], "");
    EXPECT_THAT(outcomes[1], HasSubstr("missing"));
    writer.TakeOutcomes(outcomes);
    EXPECT_THAT(outcomes, IsEmpty());
}

TEST_F(SaveWriterTest, ACaptureThatThrowsWritesNothingAndLeavesTheWriterFree) {
    SaveWriter writer;
    EXPECT_THROW(writer.Write(path,
                              [](std::vector<Trellis::SaveData>&) {
                                  throw Trellis::SaveError("the capture failed");
                              }),
                 Trellis::SaveError);
    EXPECT_FALSE(writer.IsBusy());
    writer.WaitForAll();
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
