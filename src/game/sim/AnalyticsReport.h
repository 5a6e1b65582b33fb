#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace Brewline::Sim {

/// How one level fared in the analytics reports: starts, completions and failures of the
/// level whose LevelIndex is `level` (the player sees `level` + 1).
struct LevelFunnel {
    int level = 0;
    int starts = 0;
    int completions = 0;
    int failures = 0;

    /// Completions per start, from 0 to 1; 0 with no start.
    [[nodiscard]] double CompletionRate() const;
};

/// What an analytics file (the JSON-lines back end's, one report a line) says about levels.
struct AnalyticsSummary {
    /// Every normal level that has a report, by level.
    std::vector<LevelFunnel> levels;
    /// The challenge levels' reports, all levels together (they are counted by the main level
    /// counter, so they have no row of their own).
    LevelFunnel challenges;
    /// Lines that are reports.
    int reports = 0;
    /// Lines skipped: not a complete JSON object, or not a report of the SDKs.
    int skipped = 0;
};

/// Reads the reports of `in`. A line that is not a complete JSON object (a half-written last
/// line), or is JSON but not a report (no "sdk" and "kind", or a level report without an
/// integer "level"), is skipped with one warning on `warnings` naming `origin` and the line
/// number. Reports of other kinds (app events, custom events) are counted as reports only.
[[nodiscard]] AnalyticsSummary SummariseAnalytics(std::istream& in, const std::string& origin,
                                                  std::ostream& warnings);

/// The table: one row per level (as the player numbers it) with starts, completions, failures
/// and the completion rate, then the challenge levels' total.
[[nodiscard]] std::string FunnelTable(const AnalyticsSummary& summary);

/// The funnel chart: one column per level, as tall as its starts, with its completions drawn
/// inside, labelled with the level and its completion rate; a glance shows where players drop.
/// Text needs the default font; without it the chart has no labels.
[[nodiscard]] Platform::Image DrawFunnelChart(const AnalyticsSummary& summary);

}  // namespace Brewline::Sim
