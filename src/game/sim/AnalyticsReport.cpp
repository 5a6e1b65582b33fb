/*
 * Turns a stream of analytics lines into counts per level, and those counts into a text table or a
 * bar chart. SummariseAnalytics parses each line, has ReadLine judge it and adds the step to its
 * level's funnel; a line that fails costs a warning and not the run. The finished summary is all
 * that FunnelTable and DrawFunnelChart read, so they can be called in either order. Levels are
 * counted from 0 inside and shown from 1.
 */
#include "game/sim/AnalyticsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/JsonRead.h"
#include "platform/render/text/Font.h"
#include "platform/ui/PicturePainter.h"

namespace Brewline::Sim {
namespace {

using Json = nlohmann::json;

enum class Step { Start, Complete, Fail };

// One step of one level, as ReadLine takes it from a report. With `challenge` set the level is
// still checked, but SummariseAnalytics puts the step in the shared challenge funnel.
struct Reading {
    Step step;
    bool challenge;
    int level;
};

// Level reports are "level_<step>"; the challenge levels' custom events "hard_level_<step>".
std::optional<Step> StepNamed(std::string_view name, std::string_view prefix) {
    static constexpr std::pair<std::string_view, Step> kSteps[] = {
        {"started", Step::Start}, {"completed", Step::Complete}, {"failed", Step::Fail}};
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    for (const auto& [suffix, step] : kSteps) {
        // The whole rest of the name must match: with the prefix "level_", "level_failed" gives
        // Fail, while "level_failed_twice" gives nothing. The prefix test above keeps substr
        // within the name.
        if (name.substr(prefix.size()) == suffix) {
            return step;
        }
    }
    return std::nullopt;
}

void Count(LevelFunnel& funnel, Step step) {
    switch (step) {
        case Step::Start:
            ++funnel.starts;
            break;
        case Step::Complete:
            ++funnel.completions;
            break;
        case Step::Fail:
            ++funnel.failures;
            break;
    }
}

// Unsigned and 64 bits wide, so that ReadLine can compare the parsed number before it is narrowed
// to int.
constexpr std::uint64_t kLastLevel = std::numeric_limits<std::int32_t>::max();
// A report is an object with a flat object of parameters; anything deeper is not one.
constexpr int kReportDepth = 8;

// What a report line says about a level, if anything; throws std::invalid_argument with the
// fault when the line is not a report.
std::optional<Reading> ReadLine(const Json& line) {
    if (!line.is_object() || !line.contains("sdk") || !line["sdk"].is_string() ||
        !line.contains("kind") || !line["kind"].is_string()) {
        throw std::invalid_argument("not a report (no \"sdk\" and \"kind\")");
    }
    // A report of another SDK is valid but says nothing of levels: it gives no value rather than a
    // throw, so the caller counts it as read.
    if (line["sdk"] != "analytics") {
        return std::nullopt;
    }
    const std::string kind = line["kind"];
    std::optional<Step> step = StepNamed(kind, "level_");
    bool challenge = false;
    // A challenge step stands in the name of a custom event, so it is looked for only when the
    // kind itself is no level step. A custom event with another name, or with none, stays a plain
    // report.
    if (!step && kind == "custom_event" && line.contains("name") && line["name"].is_string()) {
        step = StepNamed(line["name"].get<std::string>(), "hard_level_");
        challenge = step.has_value();
    }
    if (!step) {
        return std::nullopt;
    }
    if (!line.contains("level") || !line["level"].is_number_integer()) {
        throw std::invalid_argument("a " + kind + " report without an integer \"level\"");
    }
    // The game counts levels from 0 and stops its counter at the largest int; the parser reads
    // every integer from 0 up as unsigned, so a signed one is negative.
    const Json& level = line["level"];
    // After this test the get<int> below cannot lose anything: 2147483647 passes, while 2147483648
    // and -1 throw.
    if (!level.is_number_unsigned() || level.get<std::uint64_t>() > kLastLevel) {
        throw std::invalid_argument("a " + kind + " report of a level the game cannot reach");
    }
    return Reading{*step, challenge, level.get<int>()};
}

// The dash keeps "nothing to measure" apart from a real 0%. Otherwise the rate is rounded to a
// whole per cent: 2 completions of 3 starts read 67%.
std::string Percent(const LevelFunnel& funnel) {
    if (funnel.starts == 0) {
        return "-";
    }
    // Room for the widest case: 2147483647 completions of one start print as 214748364700%, which
    // is 13 characters and the terminating null.
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", funnel.CompletionRate() * 100.0);
    return text;
}

// The chart's layout, in pixels (y up, from the bottom left).
constexpr int kChartWidth = 960;
constexpr int kChartHeight = 540;
constexpr float kLeft = 80.0f;
constexpr float kRight = 30.0f;
constexpr float kBottom = 70.0f;
constexpr float kTop = 110.0f;
constexpr float kLabelSize = 20.0f;
constexpr float kLeastLabelGap = 34.0f;  // fewer level labels when columns are narrower

const Platform::Color kBackground = Platform::ColorFromBytes(250, 240, 225);
const Platform::Color kGrid = Platform::ColorFromBytes(225, 208, 188);
const Platform::Color kStarted = Platform::ColorFromBytes(236, 178, 120);
const Platform::Color kCompleted = Platform::ColorFromBytes(96, 160, 90);
const Platform::Color kInk = Platform::ColorFromBytes(90, 55, 35);

Platform::ShapeDistance Box(float left, float bottom, float width, float height) {
    const glm::vec2 half(width * 0.5f, height * 0.5f);
    return Platform::Shapes::RoundedBox(glm::vec2(left, bottom) + half, half, 0.0f);
}

// Draws one summary. It keeps a reference to it, so the summary must outlive the painter;
// DrawFunnelChart makes and uses the painter within one expression. Draw works from back to front:
// the background, the scale lines, the columns over them, then the title and the key.
class ChartPainter {
public:
    // The top of the scale is at least 1 because Height divides by it, and a summary that is empty
    // or has no starts would give 0.
    explicit ChartPainter(const AnalyticsSummary& summary)
        : _summary(summary),
          _font(Platform::Font::Default()),
          _most(std::max(1, MostStarts(summary))) {}

    Platform::Image Draw() {
        _painter.Fill(Box(0, 0, kChartWidth, kChartHeight), kBackground);
        DrawScale();
        DrawColumns();
        Label("Players per level: started and completed",
              {kChartWidth * 0.5f, kChartHeight - 30.0f}, 28.0f,
              Platform::HorizontalAlignment::Center);
        DrawKey();
        return _painter.ToImage();
    }

private:
    static int MostStarts(const AnalyticsSummary& summary) {
        int most = 0;
        for (const LevelFunnel& funnel : summary.levels) {
            most = std::max(most, funnel.starts);
        }
        return most;
    }

    [[nodiscard]] float PlotHeight() const { return kChartHeight - kBottom - kTop; }
    // Pixels above the base line for a count. The plot is 540 - 70 - 110 = 360 pixels high, so
    // when the busiest level has 8 starts, 2 starts stand 90 pixels tall.
    [[nodiscard]] float Height(int count) const {
        return PlotHeight() * static_cast<float>(count) / static_cast<float>(_most);
    }

    void Label(const std::string& text, glm::vec2 at, float size,
               Platform::HorizontalAlignment horizontal) {
        if (_font) {
            _painter.Write(text, at, {.size = size, .color = kInk, .horizontal = horizontal},
                           *_font);
        }
    }

    void DrawScale() {
        // The middle line is rounded up to a whole count: a top of 5 gives lines at 0, 3 and 5.
        // With a top of 1 the last two fall together.
        for (const int count : {0, (_most + 1) / 2, _most}) {
            const float y = kBottom + Height(count);
            _painter.Fill(Box(kLeft, y - 1.0f, kChartWidth - kLeft - kRight, 2.0f), kGrid);
            Label(std::to_string(count), {kLeft - 12.0f, y}, kLabelSize,
                  Platform::HorizontalAlignment::Right);
        }
    }

    void DrawColumns() {
        const std::size_t count = _summary.levels.size();
        // Returns before the column width is worked out, which divides by the count.
        if (count == 0) {
            Label("no level reports", {kChartWidth * 0.5f, kBottom + PlotHeight() * 0.5f}, 24.0f,
                  Platform::HorizontalAlignment::Center);
            return;
        }
        const float column = (kChartWidth - kLeft - kRight) / static_cast<float>(count);
        // 50 levels share 850 pixels in columns of 17, and 34 / 17 = 2 puts a label on every
        // second one. Columns of 34 pixels or more give 1, a label on each.
        const auto labelEvery =
            static_cast<std::size_t>(std::max(1.0f, std::ceil(kLeastLabelGap / column)));
        for (std::size_t i = 0; i < count; ++i) {
            const LevelFunnel& funnel = _summary.levels[i];
            const float centre = kLeft + column * (static_cast<float>(i) + 0.5f);
            // Above 595 levels, 0.7 of a column is less than a pixel; the bar then stays one pixel
            // wide.
            const float width = std::max(1.0f, column * 0.7f);
            _painter.Fill(Box(centre - width * 0.5f, kBottom, width, Height(funnel.starts)),
                          kStarted);
            // Same place and width as the starts and painted after them, so the part of the first
            // colour left showing is the starts without a completion.
            _painter.Fill(Box(centre - width * 0.5f, kBottom, width, Height(funnel.completions)),
                          kCompleted);
            if (i % labelEvery == 0) {
                // Widened before 1 is added, since a level may be the largest int. FunnelTable
                // does the same.
                Label(std::to_string(std::int64_t{funnel.level} + 1), {centre, kBottom - 22.0f},
                      kLabelSize, Platform::HorizontalAlignment::Center);
                Label(Percent(funnel), {centre, kBottom + Height(funnel.starts) + 14.0f},
                      kLabelSize * 0.8f, Platform::HorizontalAlignment::Center);
            }
        }
        Label("level", {kChartWidth * 0.5f, 18.0f}, kLabelSize,
              Platform::HorizontalAlignment::Center);
    }

    void DrawKey() {
        const float y = kChartHeight - 66.0f;
        _painter.Fill(Box(kLeft, y - 8.0f, 16.0f, 16.0f), kStarted);
        Label("started", {kLeft + 24.0f, y}, kLabelSize, Platform::HorizontalAlignment::Left);
        _painter.Fill(Box(kLeft + 130.0f, y - 8.0f, 16.0f, 16.0f), kCompleted);
        Label("completed", {kLeft + 154.0f, y}, kLabelSize, Platform::HorizontalAlignment::Left);
    }

    const AnalyticsSummary& _summary;
    Platform::Font* _font;
    int _most;
    Platform::PicturePainter _painter{kChartWidth, kChartHeight};
};

std::string TableRow(const std::string& name, const LevelFunnel& funnel) {
    char row[128];
    std::snprintf(row, sizeof row, "%-10s %7d %9d %8d %6s\n", name.c_str(), funnel.starts,
                  funnel.completions, funnel.failures, Percent(funnel).c_str());
    return row;
}

}  // namespace

double LevelFunnel::CompletionRate() const {
    return starts > 0 ? static_cast<double>(completions) / starts : 0.0;
}

AnalyticsSummary SummariseAnalytics(std::istream& in, const std::string& origin,
                                    std::ostream& warnings) {
    AnalyticsSummary summary;
    // Sorted by level, so the rows come out in ascending order whatever the order of the reports.
    // A level's first report creates its funnel with zero counts.
    std::map<int, LevelFunnel> levels;
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        // Empty lines are counted too, so that the number in a warning is the line's place in the
        // file.
        ++number;
        if (text.empty()) {
            continue;
        }
        try {
            const std::optional<Reading> reading =
                ReadLine(Platform::ParseJsonWithin(text, kReportDepth));
            // Reached only when ReadLine has returned: a line that throws goes to `skipped`
            // instead, so no line is in both counts.
            ++summary.reports;
            if (!reading) {
                continue;
            }
            LevelFunnel& funnel = reading->challenge ? summary.challenges : levels[reading->level];
            funnel.level = reading->challenge ? 0 : reading->level;
            Count(funnel, reading->step);
        } catch (const std::exception& fault) {
            // The parser's own message is replaced by a plain one, while ReadLine's faults say
            // what is wrong and are printed as they are.
            const bool json = dynamic_cast<const Json::exception*>(&fault) != nullptr;
            warnings << "brewline-sim: warning: " << origin << ":" << number << ": "
                     << (json ? "not a complete JSON object" : fault.what()) << "; skipped\n";
            ++summary.skipped;
        }
    }
    for (const auto& [level, funnel] : levels) {
        summary.levels.push_back(funnel);
    }
    return summary;
}

std::string FunnelTable(const AnalyticsSummary& summary) {
    std::string table = "level       starts completed   failed   rate\n";
    for (const LevelFunnel& funnel : summary.levels) {
        table += TableRow(std::to_string(std::int64_t{funnel.level} + 1), funnel);
    }
    table += TableRow("challenges", summary.challenges);
    table += std::to_string(summary.reports) + " reports read, " + std::to_string(summary.skipped) +
             " lines skipped\n";
    return table;
}

Platform::Image DrawFunnelChart(const AnalyticsSummary& summary) {
    return ChartPainter(summary).Draw();
}

}  // namespace Brewline::Sim
