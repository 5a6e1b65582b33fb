/*
 * Turns level results into text for the terminal: a progress bar, and a table whose rows all go
 * through Row so that the columns line up. ResultTable adds up the totals while it writes the
 * level rows, then ends with the speed from SimulatedSpeed.
 */
#include "game/sim/SimReport.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace Brewline::Sim {
namespace {

constexpr int kBarWidth = 20;

struct Column {
    std::size_t width;
    bool leftAligned;
};

// level, template, result, taps, bombs disarmed, bombs exploded, boosters, simulated s, wall s
constexpr std::array<Column, 9> kColumns{{
    {6, true},
    {10, true},
    {11, true},
    {5, false},
    {8, false},
    {8, false},
    {8, true},
    {9, false},
    {8, false},
}};

// Pads each cell to its column's width, with one space between columns: "42" in the five wide taps
// column becomes "   42". The std::min keeps the unsigned subtraction from wrapping when a cell is
// wider than its column; such a cell is written whole and pushes the rest of its row to the right.
std::string Row(const std::array<std::string, kColumns.size()>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string padding(kColumns[i].width - std::min(kColumns[i].width, cells[i].size()),
                                  ' ');
        line += i == 0 ? "" : " ";
        line += kColumns[i].leftAligned ? cells[i] + padding : padding + cells[i];
    }
    return line + "\n";
}

// "-" for none, else the count of each booster used: R rewinds, B bonus rows, P pickers.
std::string BoosterText(const BoosterCount& count) {
    if (count.Total() == 0) {
        return "-";
    }
    std::string text;
    // The first pair is spelled out because the element type of the list is deduced from it; the
    // bare braces after it then convert to that type.
    for (const auto& [letter, used] :
         {std::pair{'R', count.rewinds}, {'B', count.bonusRows}, {'P', count.pickers}}) {
        if (used > 0) {
            text += (text.empty() ? "" : " ") + std::string(1, letter) + std::to_string(used);
        }
    }
    return text;
}

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::string ProgressBar(int done, int total, std::string_view label) {
    // The inner std::max keeps the clamp's bounds in order if total is negative.
    const int clamped = std::clamp(done, 0, std::max(total, 0));
    // Integer division rounds down, so the bar is full only when done reaches total: 2 of 5 gives
    // 2 * 20 / 5 = 8 marks, 29 of 30 gives 19. A total of 0 shows a full bar and avoids dividing
    // by zero.
    const int filled = total > 0 ? clamped * kBarWidth / total : kBarWidth;
    std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                      std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "]";
    char counts[32];
    std::snprintf(counts, sizeof counts, " %2d/%d", clamped, total);
    bar += counts;
    if (!label.empty()) {
        bar += "  ";
        bar += label;
    }
    return bar;
}

// Divides the sums instead of averaging the levels' own speeds, so long runs weigh more: 60 s
// played in 1 s and 60 s in 3 s give 120 / 4 = 30, not the mean of 60 and 20.
double SimulatedSpeed(const std::vector<LevelResult>& results) {
    double simulated = 0.0;
    double wall = 0.0;
    for (const LevelResult& each : results) {
        simulated += each.simulatedSeconds;
        wall += each.wallSeconds;
    }
    return wall > 0.0 ? simulated / wall : 0.0;
}

std::string ResultTable(const std::vector<LevelResult>& results) {
    std::string table = Row({"level", "template", "result", "taps", "disarmed", "exploded",
                             "boosters", "sim s", "wall s"});
    LevelResult total;
    int completed = 0;
    for (const LevelResult& each : results) {
        table += Row({std::to_string(each.index), each.name, std::string(OutcomeName(each.outcome)),
                      std::to_string(each.taps), std::to_string(each.bombsDisarmed),
                      std::to_string(each.bombsExploded), BoosterText(each.boosters),
                      Fixed(each.simulatedSeconds, 1), Fixed(each.wallSeconds, 2)});
        completed += each.outcome == LevelOutcome::Completed ? 1 : 0;
        total.taps += each.taps;
        total.bombsDisarmed += each.bombsDisarmed;
        total.bombsExploded += each.bombsExploded;
        total.boosters += each.boosters;
        total.simulatedSeconds += each.simulatedSeconds;
        total.wallSeconds += each.wallSeconds;
    }
    // Stands in the result column, where 11 characters fit, such as "99/100 done".
    const std::string summary =
        std::to_string(completed) + "/" + std::to_string(results.size()) + " done";
    table +=
        Row({"total", "", summary, std::to_string(total.taps), std::to_string(total.bombsDisarmed),
             std::to_string(total.bombsExploded), BoosterText(total.boosters),
             Fixed(total.simulatedSeconds, 1), Fixed(total.wallSeconds, 2)});
    table += Fixed(SimulatedSpeed(results), 0) + " simulated seconds per wall second\n";
    return table;
}

}  // namespace Brewline::Sim
