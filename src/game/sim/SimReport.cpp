#include "game/sim/SimReport.h"

#include <algorithm>
#include <cstdio>

namespace Brewline::Sim {
namespace {

constexpr int kBarWidth = 20;

std::string Row(std::string_view level, std::string_view name, std::string_view result,
                std::string_view taps, std::string_view simulated, std::string_view wall) {
    char line[160];
    std::snprintf(line, sizeof line, "%-6.*s %-10.*s %-11.*s %5.*s %9.*s %8.*s\n",
                  static_cast<int>(level.size()), level.data(), static_cast<int>(name.size()),
                  name.data(), static_cast<int>(result.size()), result.data(),
                  static_cast<int>(taps.size()), taps.data(), static_cast<int>(simulated.size()),
                  simulated.data(), static_cast<int>(wall.size()), wall.data());
    return line;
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
    std::string table = Row("level", "template", "result", "taps", "sim s", "wall s");
    int completed = 0;
    int taps = 0;
    double simulated = 0.0;
    double wall = 0.0;
    for (const LevelResult& each : results) {
        table += Row(std::to_string(each.index), each.name, OutcomeName(each.outcome),
                     std::to_string(each.taps), Fixed(each.simulatedSeconds, 1),
                     Fixed(each.wallSeconds, 2));
        completed += each.outcome == LevelOutcome::Completed ? 1 : 0;
        taps += each.taps;
        simulated += each.simulatedSeconds;
        wall += each.wallSeconds;
    }
    const std::string summary =
        std::to_string(completed) + "/" + std::to_string(results.size()) + " done";
    table += Row("total", "", summary, std::to_string(taps), Fixed(simulated, 1), Fixed(wall, 2));
    table += Fixed(SimulatedSpeed(results), 0) + " simulated seconds per wall second\n";
    return table;
}

}  // namespace Brewline::Sim
