#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/sdk/JsonLinesReportBackend.h"
#include "platform/sdk/Sdk.h"
#include "support/DataFolder.h"

namespace {

using Platform::Sdk;
using Json = nlohmann::ordered_json;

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
    Sdk::Social().Initialize([] { Sdk::Social().ActivateApp(); });
    Sdk::Social().LogAppEvent("rewarded_show");
    Sdk::Social().LogAppEvent("a", 2.5, {{"b", "c"}});
}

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

    std::filesystem::remove(file);
    Sdk::Flush();
    ASSERT_EQ(ReadLines(file).size(), 1u);
    EXPECT_EQ(ReadLines(file)[0]["level"], 1);
}

TEST(SdkReports, ALineLeftHalfWrittenByACrashDoesNotSwallowTheNextReport) {
    Testing::DataFolder folder;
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
