/*
 * Sends reports through the Sdk's static facades or straight into a writer, and checks what comes
 * out. One table of expected lines serves two tests: one compares it with analytics.jsonl, the
 * other with reports recorded in memory. Reports bound for the file are buffered, so a test has to
 * flush, pause, quit, reset or fill the buffer before it reads them back. The writer tests at the
 * end use JsonLinesReportBackend directly and cap the file size so that appends fail part way.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/sdk/JsonLinesReportBackend.h"
#include "platform/sdk/Sdk.h"
#include "support/DataFolder.h"
#include "support/FileSizeLimit.h"

namespace {

using Platform::Sdk;
using Json = nlohmann::ordered_json;

// A file that does not exist gives an empty list, because getline fails at once on a stream that
// did not open. Tests can therefore read before the first append.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Json::parse(line));  // throws if a line is not one JSON document
    }
    return lines;
}

// The reports the game sends, one of each operation.
void SendOneOfEach() {
    Sdk::Analytics().LevelStarted(4);
    Sdk::Analytics().LevelCompleted(4, {{"moves", std::int64_t{12}}, {"hard", true}});
    Sdk::Analytics().LevelFailed(5);
    Sdk::Analytics().CustomEvent("rw_doubleincome_success", 0, {{"where", "shop"}, {"x", 0.5}});
    // ActivateApp is called from the callback, and the expected table has it between initialize
    // and rewarded_show. So the initialize report must be sent before the callback runs, and the
    // callback must run before the next call here.
    Sdk::Social().Initialize([] { Sdk::Social().ActivateApp(); });
    Sdk::Social().LogAppEvent("rewarded_show");
    Sdk::Social().LogAppEvent("a", 2.5, {{"b", "c"}});
}

// ordered_json compares members in sequence, so key order counts here: the level parameters are
// sent as moves, hard and expected sorted as hard, moves. The time is absent because it differs
// from run to run.
const Json kExpected[] = {
    {{"sdk", "analytics"}, {"kind", "level_started"}, {"level", 4}},
    {{"sdk", "analytics"},
     {"kind", "level_completed"},
     {"level", 4},
     {"parameters", {{"hard", true}, {"moves", 12}}}},
    {{"sdk", "analytics"}, {"kind", "level_failed"}, {"level", 5}},
    {{"sdk", "analytics"},
     {"kind", "custom_event"},
     {"name", "rw_doubleincome_success"},
     {"level", 0},
     {"parameters", {{"where", "shop"}, {"x", 0.5}}}},
    {{"sdk", "social"}, {"kind", "initialize"}},
    {{"sdk", "social"}, {"kind", "activate_app"}},
    {{"sdk", "social"}, {"kind", "app_event"}, {"name", "rewarded_show"}},
    {{"sdk", "social"},
     {"kind", "app_event"},
     {"name", "a"},
     {"value", 2.5},
     {"parameters", {{"b", "c"}}}},
};

TEST(SdkReports, EachReportIsOneValidJsonLineInOrder) {
    Testing::DataFolder folder;
    SendOneOfEach();
    Sdk::Flush();

    const std::vector<Json> lines = ReadLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), std::size(kExpected));
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Json withoutTime = lines[i];
        // Stops the test before the lookup below, which on a mutable Json would insert a null for
        // a missing key.
        ASSERT_TRUE(withoutTime.contains("time")) << lines[i];
        EXPECT_TRUE(std::regex_match(withoutTime["time"].get<std::string>(), utc)) << lines[i];
        EXPECT_EQ(lines[i].begin().key(), "time");
        withoutTime.erase("time");
        EXPECT_EQ(withoutTime, kExpected[i]) << "line " << i;
    }
}

TEST(SdkReports, TheRecordingBackendReceivesTheSameReports) {
    Platform::RecordingReportBackend& recorded = Sdk::RecordReports();
    SendOneOfEach();
    ASSERT_EQ(recorded.Reports().size(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const Platform::SdkReport& report = recorded.Reports()[i];
        // Rebuilds the line as sdk, kind, then the fields, the order the table uses. It matches
        // without removing a time, so the report carries none and the file backend adds it.
        Json line{{"sdk", report.sdk}, {"kind", report.kind}};
        line.update(report.fields);
        EXPECT_EQ(line, kExpected[i]) << "report " << i;
    }
}

TEST(SdkReports, SocialInitialiseTwiceReportsOnceAndCallsBack) {
    Platform::RecordingReportBackend& recorded = Sdk::RecordReports();
    int callbacks = 0;
    EXPECT_FALSE(Sdk::Social().IsInitialized());
    Sdk::Social().Initialize([&callbacks] { ++callbacks; });
    EXPECT_TRUE(Sdk::Social().IsInitialized());
    // The second call sends no report but still runs its callback.
    Sdk::Social().Initialize([&callbacks] { ++callbacks; });
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(recorded.Reports().size(), 1u);
}

TEST(SdkReports, BufferedLinesReachTheFileAtPauseAtQuitAndAtReset) {
    Testing::DataFolder folder;
    const auto file = folder / "analytics.jsonl";
    Sdk::Analytics().LevelStarted(1);
    EXPECT_TRUE(ReadLines(file).empty()) << "buffered, not written per report";

    Platform::Application::NotifyPause(true);
    EXPECT_EQ(ReadLines(file).size(), 1u);

    Sdk::Analytics().LevelCompleted(1);
    Platform::Application::Quit();
    EXPECT_EQ(ReadLines(file).size(), 2u);

    Sdk::Analytics().LevelStarted(2);
    Platform::StaticReset::ResetAll();  // a process that ends normally
    ASSERT_EQ(ReadLines(file).size(), 3u);
    EXPECT_EQ(ReadLines(file)[2]["level"], 2);
}

TEST(SdkReports, AFullBufferIsAppendedWithoutWaitingForAPause) {
    Testing::DataFolder folder;
    // Sends exactly as many reports as the buffer holds, so the last one has to trigger the append
    // itself.
    for (std::size_t i = 0; i < Platform::JsonLinesReportBackend::kMaxBufferedLines; ++i) {
        Sdk::Analytics().LevelStarted(static_cast<int>(i));
    }
    EXPECT_EQ(ReadLines(folder / "analytics.jsonl").size(),
              Platform::JsonLinesReportBackend::kMaxBufferedLines);
}

TEST(SdkReports, AFailedAppendKeepsTheLinesForTheNextFlush) {
    Testing::DataFolder folder;
    const auto file = folder / "analytics.jsonl";
    std::filesystem::create_directory(file);  // cannot be opened for appending
    Platform::LogCapture log;
    Sdk::Analytics().LevelStarted(1);
    Sdk::Flush();
    ASSERT_EQ(log.Count("analytics reports not written to " + file.string()), 1);

    // The directory is empty, so remove succeeds and the path is free for a file. The next flush
    // must then write the kept line once, not lose or repeat it.
    std::filesystem::remove(file);
    Sdk::Flush();
    ASSERT_EQ(ReadLines(file).size(), 1u);
    EXPECT_EQ(ReadLines(file)[0]["level"], 1);
}

TEST(SdkReports, ALineLeftHalfWrittenByACrashDoesNotSwallowTheNextReport) {
    Testing::DataFolder folder;
    // The cut line has no newline, so the writer has to end it before appending, or level 7 would
    // be glued to the fragment.
    folder.Write("analytics.jsonl", "{\"sdk\":\"analytics\",\"kind\":\"level_started\",\"lev");
    Sdk::Analytics().LevelStarted(7);
    Sdk::Flush();

    std::ifstream in(folder / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(Json::accept(lines[0])) << "the damaged line stays as it was";
    EXPECT_EQ(Json::parse(lines[1])["level"], 7);
}

}  // namespace

namespace {

Platform::SdkReport LevelReport(int level) {
    return {.sdk = "analytics", .kind = "level_started", .fields = {{"level", level}}};
}

std::vector<int> LevelsIn(const std::filesystem::path& file) {
    std::vector<int> levels;
    for (const Json& line : ReadLines(file)) {
        levels.push_back(line["level"].get<int>());
    }
    return levels;
}

std::vector<int> Range(int first, int end) {
    std::vector<int> levels;
    for (int level = first; level < end; ++level) {
        levels.push_back(level);
    }
    return levels;
}

// A disk that fills up in the middle of an append: what reached the file is not written again,
// and the cut line is completed, so the file ends up with every report once, each whole.
TEST(JsonLinesWriter, AnAppendCutByAFullDiskIsCompletedWithoutDoublingOrBreakingALine) {
    Testing::DataFolder folder;
    const auto measured = folder / "measured.jsonl";
    {
        // The inner scope destroys the writer, which writes its buffered line, before the size is
        // read. Levels 0 to 7 have one digit and the time has a fixed width, so this size holds
        // for the lines below too.
        Platform::JsonLinesReportBackend writer(measured);
        writer.Write(LevelReport(0));
    }
    const auto lineSize = static_cast<rlim_t>(std::filesystem::file_size(measured));
    struct Case {
        const char* name;
        rlim_t room;  // bytes the disk takes before it is full
    };
    // If a line were 100 bytes, the rooms would be 0, 150 and 300: nothing written, a cut inside
    // the second line, and a stop on a line boundary with five lines left.
    for (const Case& c : {Case{"no room", 0}, Case{"a line and a half", lineSize * 3 / 2},
                          Case{"three lines exactly", lineSize * 3}}) {
        SCOPED_TRACE(c.name);
        const auto file = folder / (std::string(c.name) + ".jsonl");
        Platform::JsonLinesReportBackend writer(file);
        // Eight lines must stay under the buffer limit, or they would reach the disk before the
        // size cap is in force.
        for (int level = 0; level < 8; ++level) {
            writer.Write(LevelReport(level));
        }
        {
            Platform::LogCapture log;
            const Testing::FileSizeLimit full(c.room);
            writer.Flush();
            EXPECT_EQ(log.Count("analytics reports not written to " + file.string()), 1);
        }
        writer.Flush();
        EXPECT_EQ(LevelsIn(file), Range(0, 8));
        EXPECT_EQ(writer.PendingLines(), 0u);
    }
}

TEST(JsonLinesWriter, WhileTheDiskStaysFullTheOldestLinesAreDroppedAndCounted) {
    Testing::DataFolder folder;
    const auto file = folder / "analytics.jsonl";
    constexpr auto kMax = static_cast<int>(Platform::JsonLinesReportBackend::kMaxPendingLines);
    Platform::JsonLinesReportBackend writer(file);
    Platform::LogCapture log;
    {
        const Testing::FileSizeLimit full(0);
        // Nothing can be written, so of kMax + 100 lines the oldest, levels 0 to 99, make way and
        // levels 100 to kMax + 99 stay pending.
        for (int level = 0; level < kMax + 100; ++level) {
            writer.Write(LevelReport(level));
        }
        writer.Flush();
    }
    EXPECT_EQ(writer.PendingLines(), Platform::JsonLinesReportBackend::kMaxPendingLines);
    EXPECT_EQ(writer.DroppedLines(), 100u);
    EXPECT_EQ(log.Count("analytics reports dropped"), 1);
    writer.Flush();
    EXPECT_EQ(LevelsIn(file), Range(100, kMax + 100));
}

}  // namespace
