/*
 * Checks the random numbers, the log, the registered resets and the application's folder and
 * version. These services are reached through static calls and keep their state between them, so a
 * test first sets a known state (a seed, a capture, a dirty counter, a scratch path) and then
 * reads back the effect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/StaticReset.h"
#include "support/DataFolder.h"

namespace {

TEST(Random, IntegerRangeExcludesItsMaximumAndFloatRangeStaysInside) {
    Platform::Random::InitState(42);
    // With 2000 draws over four values a missing one is practically impossible, so the set must
    // end as 0, 1, 2 and 3.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Platform::Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const float f = Platform::Random::Range(-1.0f, 2.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Platform::Random::Range(3, 3), 3) << "an empty range answers its minimum";
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Platform::Random::InitState(7);
    const int a = Platform::Random::Range(0, 1000000);
    const float b = Platform::Random::Value();
    // Seeding again restarts the sequence, so the replay has to draw in the same order as above:
    // the integer first, then the float.
    Platform::Random::InitState(7);
    EXPECT_EQ(Platform::Random::Range(0, 1000000), a);
    EXPECT_EQ(Platform::Random::Value(), b);
}

TEST(Log, EveryMessageIsOneLineAndCaptured) {
    Platform::LogCapture capture;
    Platform::Log::Warning("two\nlines");
    Platform::Log::Error("CANT REACH THE TARGET");
    // An ASSERT, because the next lines index into the captured lines.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "two lines");
    EXPECT_EQ(capture.Lines()[0].level, Platform::LogLevel::Warning);
    EXPECT_EQ(capture.Count("CANT REACH"), 1);
}

int g_counter = 0;
// Registered during static initialisation, so the reset is known before a test runs.
const Platform::StaticReset resetCounter{"test counter", [] { g_counter = 0; }};

TEST(StaticReset, ResetAllBringsRegisteredStaticsBack) {
    g_counter = 12;
    Platform::StaticReset::ResetAll();
    EXPECT_EQ(g_counter, 0);
}

TEST(Application, PersistentDataFolderCanBePointedElsewhereAndIsCreated) {
    const Testing::DataFolder scratch;
    const auto folder = scratch / "data";
    Platform::Application::SetPersistentDataPath(folder);
    EXPECT_EQ(Platform::Application::PersistentDataPath(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // An empty path drops the folder set above, so later tests in this process do not inherit it.
    Platform::Application::SetPersistentDataPath({});
    EXPECT_NE(Platform::Application::PersistentDataPath(), folder);
}

TEST(Application, VersionComesFromTheBuild) {
    // The whole string has to match: "1.2.3" passes, "1.2" does not.
    EXPECT_THAT(Platform::Application::Version(),
                ::testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
}

}  // namespace
