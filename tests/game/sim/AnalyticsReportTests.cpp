/*
 * Checks how lines of JSON reports become counts per level, and how those counts are shown.
 * SummariseAnalytics reads a stream, skips what it cannot use with a warning that gives the line
 * number, and returns a summary. FunnelTable and DrawFunnelChart need nothing but such a summary,
 * so their tests fill one by hand. The chart is judged by its pixels: InkAt sorts a pixel by
 * colour, and Bars turns runs of coloured columns into heights.
 */
#include "game/sim/AnalyticsReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Brewline::Sim {
namespace {

using ::testing::HasSubstr;

// Two levels, one of them failed once, the reports the file holds beside them, a foreign line
// and the half-written line of a process killed during an append.
constexpr const char* kReports =
    R"({"time":"t","sdk":"analytics","kind":"level_started","level":0}
{"time":"t","sdk":"analytics","kind":"level_failed","level":0}
{"time":"t","sdk":"social","kind":"app_event","name":"ads_show"}
{"time":"t","sdk":"analytics","kind":"level_started","level":0}
{"player":"someone","score":3}
{"time":"t","sdk":"analytics","kind":"level_completed","level":0}
{"time":"t","sdk":"analytics","kind":"level_started","level":1}
{"time":"t","sdk":"analytics","kind":"custom_event","name":"hard_level_started","level":1}
{"time":"t","sdk":"analytics","kind":"level_completed","level":"one"}

{"time":"t","sdk":"analytics","kind":"level_sta)";

TEST(AnalyticsReport, CountsEachLevelsStepsAndSkipsWhatIsNotAReportWithAWarning) {
    std::istringstream in(kReports);
    std::ostringstream warnings;

    const AnalyticsSummary summary = SummariseAnalytics(in, "analytics.jsonl", warnings);

    ASSERT_EQ(summary.levels.size(), 2u);
    EXPECT_EQ(summary.levels[0].level, 0);
    EXPECT_EQ(summary.levels[0].starts, 2);
    EXPECT_EQ(summary.levels[0].completions, 1);
    EXPECT_EQ(summary.levels[0].failures, 1);
    EXPECT_EQ(summary.levels[1].starts, 1);
    EXPECT_EQ(summary.levels[1].completions, 0);
    // The hard_level_started event names level 1 as well, yet it counts as a challenge and leaves
    // that level's starts at 1.
    EXPECT_EQ(summary.challenges.starts, 1);
    EXPECT_EQ(summary.reports, 7);
    EXPECT_EQ(summary.skipped, 3);
    EXPECT_EQ(warnings.str(),
              "brewline-sim: warning: analytics.jsonl:5: not a report (no \"sdk\" and \"kind\"); "
              "skipped\n"
              "brewline-sim: warning: analytics.jsonl:9: a level_completed report without an "
              "integer \"level\"; skipped\n"
              "brewline-sim: warning: analytics.jsonl:11: not a complete JSON object; skipped\n");
}

// Lines no writer of ours makes: a level the game's counter cannot reach, and nesting deep
// enough to overflow a recursive reader.
TEST(AnalyticsReport, SkipsLevelsOutOfReachAndLinesNestedTooDeep) {
    // The brackets balance, so the line is well-formed JSON and its depth of 100000 is the one
    // reason to skip it.
    const std::string deep = R"({"sdk":"analytics","kind":"level_started","level":0,"p":)" +
                             std::string(100000, '[') + std::string(100000, ']') + "}";
    // The levels try both ends of a 32-bit int: -1, one past the maximum, the largest unsigned
    // 64-bit value, which a careless cast would turn into -1, and the maximum itself. Only the
    // last is kept; the other three and the deep line make four skipped.
    std::istringstream in(
        R"({"sdk":"analytics","kind":"level_started","level":-1}
{"sdk":"analytics","kind":"level_started","level":2147483648}
{"sdk":"analytics","kind":"level_started","level":18446744073709551615}
{"sdk":"analytics","kind":"level_started","level":2147483647}
)" + deep +
        "\n");
    std::ostringstream warnings;

    const AnalyticsSummary summary = SummariseAnalytics(in, "analytics.jsonl", warnings);

    ASSERT_EQ(summary.levels.size(), 1u);
    EXPECT_EQ(summary.levels[0].level, 2147483647) << "the counter's last value is a level";
    EXPECT_EQ(summary.skipped, 4);
    EXPECT_THAT(warnings.str(), HasSubstr(":1: a level_started report of a level the game "
                                          "cannot reach; skipped"));
    // The table shows the index plus one. For 2147483647 that no longer fits an int, so the sum
    // must be made in a wider type to print 2147483648.
    EXPECT_THAT(FunnelTable(summary), HasSubstr("2147483648 "));
}

TEST(AnalyticsReport, TheTableNumbersLevelsAsThePlayerSeesThem) {
    AnalyticsSummary summary;
    // The rate is completions over starts: 3 of 4 gives 75% and 0 of 3 gives 0%. The challenges
    // have no starts to divide by, so their row shows a dash.
    summary.levels = {{.level = 0, .starts = 4, .completions = 3, .failures = 1},
                      {.level = 1, .starts = 3, .completions = 0, .failures = 3}};
    summary.reports = 14;
    summary.skipped = 1;

    EXPECT_EQ(FunnelTable(summary),
              "level       starts completed   failed   rate\n"
              "1                4         3        1    75%\n"
              "2                3         0        3     0%\n"
              "challenges       0         0        0      -\n"
              "14 reports read, 1 lines skipped\n");
}

// The colour of a column's pixels, by what they count.
enum class Ink { Other, Started, Completed };

Ink InkAt(const Platform::Image& chart, int x, int y) {
    // Pixels lie row by row with four bytes each: in a chart 100 wide, x 5 and y 2 start at byte
    // (200 + 5) * 4 = 820. The cast makes the product a size_t before it can overflow an int.
    const std::uint8_t* p = &chart.rgba[(static_cast<std::size_t>(y) * chart.width + x) * 4];
    // Allows each channel to be off by 3. Pixels blended more strongly at an edge fall to Other,
    // and alpha is not compared.
    const auto near = [p](int r, int g, int b) {
        return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
    };
    if (near(236, 178, 120)) {
        return Ink::Started;
    }
    return near(96, 160, 90) ? Ink::Completed : Ink::Other;
}

// Completed pixels count in both fields, so completed never exceeds players.
struct Column {
    int players = 0;  // pixels tall: started and completed
    int completed = 0;
};

// The bars, left to right, as the tallest pixel column of each run of columns holding bar
// colours; below the key at the top of the chart.
std::vector<Column> Bars(const Platform::Image& chart) {
    std::vector<Column> bars;
    bool inBar = false;
    for (int x = 0; x < chart.width; ++x) {
        Column column;
        for (int y = 96; y < chart.height; ++y) {
            const Ink ink = InkAt(chart, x, y);
            column.players += ink != Ink::Other ? 1 : 0;
            column.completed += ink == Ink::Completed ? 1 : 0;
        }
        // A column without ink ends the bar, so bars need a gap between them to be told apart, and
        // a level without any ink yields no entry.
        if (column.players == 0) {
            inBar = false;
            continue;
        }
        if (!inBar) {
            bars.emplace_back();
            inBar = true;
        }
        // Keeps the tallest reading, so shorter columns at the edges of a bar do not lower it. The
        // two maxima are taken separately and may come from different columns.
        bars.back().players = std::max(bars.back().players, column.players);
        bars.back().completed = std::max(bars.back().completed, column.completed);
    }
    return bars;
}

TEST(AnalyticsReport, TheChartsColumnsAreAsTallAsTheirStartsWithTheCompletionsInside) {
    AnalyticsSummary summary;
    summary.levels = {{.level = 0, .starts = 4, .completions = 2},
                      {.level = 1, .starts = 2, .completions = 0},
                      {.level = 2, .starts = 1, .completions = 1}};

    const std::vector<Column> bars = Bars(DrawFunnelChart(summary));

    ASSERT_EQ(bars.size(), 3u);
    // Starts of 4, 2 and 1 must give heights in the same proportion. Multiplying the smaller bar
    // also multiplies its rounding error, which is why the tolerance is 3 pixels here and 4 where
    // the last bar is taken four times.
    EXPECT_NEAR(bars[1].players * 2, bars[0].players, 3);
    EXPECT_NEAR(bars[0].completed * 2, bars[0].players, 3);
    EXPECT_EQ(bars[1].completed, 0);
    // This level was completed on its one start, so the completed colour must fill the bar to its
    // top, give or take a pixel.
    EXPECT_NEAR(bars[2].completed, bars[2].players, 1);
    EXPECT_NEAR(bars[2].players * 4, bars[0].players, 4);
}

}  // namespace
}  // namespace Brewline::Sim
