#include "game/sim/SimReport.h"

#include <algorithm>
#include <cstdio>

namespace Brewline::Sim {
namespace {

constexpr int kBarWidth = 20;

struct Cells {
    std::string_view level, name, result, taps, boosters, simulated, wall;
};

int Width(std::string_view text) {
    return static_cast<int>(text.size());
}

std::string Row(const Cells& c) {
    char line[192];
    std::snprintf(line, sizeof line, "%-6.*s %-10.*s %-11.*s %5.*s  %-8.*s %9.*s %8.*s\n",
                  Width(c.level), c.level.data(), Width(c.name), c.name.data(), Width(c.result),
                  c.result.data(), Width(c.taps), c.taps.data(), Width(c.boosters),
                  c.boosters.data(), Width(c.simulated), c.simulated.data(), Width(c.wall),
                  c.wall.data());
    return line;
}

// "-" for none, else the count of each booster used: R rewinds, B bonus rows, P pickers.
std::string BoosterText(const BoosterCount& count) {
    if (count.Total() == 0) {
        return "-";
    }
    std::string text;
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
    const int clamped = std::clamp(done, 0, std::max(total, 0));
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
    std::string table = Row({"level", "template", "result", "taps", "boosters", "sim s", "wall s"});
    int completed = 0;
    int taps = 0;
    BoosterCount boosters;
    double simulated = 0.0;
    double wall = 0.0;
    for (const LevelResult& each : results) {
        table += Row({std::to_string(each.index), each.name, OutcomeName(each.outcome),
                      std::to_string(each.taps), BoosterText(each.boosters),
                      Fixed(each.simulatedSeconds, 1), Fixed(each.wallSeconds, 2)});
        completed += each.outcome == LevelOutcome::Completed ? 1 : 0;
        taps += each.taps;
        boosters += each.boosters;
        simulated += each.simulatedSeconds;
        wall += each.wallSeconds;
    }
    const std::string summary =
        std::to_string(completed) + "/" + std::to_string(results.size()) + " done";
    table += Row({"total", "", summary, std::to_string(taps), BoosterText(boosters),
                  Fixed(simulated, 1), Fixed(wall, 2)});
    table += Fixed(SimulatedSpeed(results), 0) + " simulated seconds per wall second\n";
    return table;
}

}  // namespace Brewline::Sim
