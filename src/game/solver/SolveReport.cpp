/*
 * Turns solved levels into text, either an aligned table with totals or a JSON document. Both walk
 * the reports in the order given, count the cups from the puzzle and share the helper that words
 * the boosters, so the two outputs agree. Nothing here solves or plays: the figures come from each
 * report's puzzle, analysis and bot result. What the search left unproven is marked in the table's
 * cells, while the JSON has fields of its own for it.
 */
#include "game/solver/SolveReport.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

namespace Brewline::Solver {
namespace {

// Figures the puzzle does not hold ready-made; they cover cups only, as CountCups passes over
// bombs.
struct Counts {
    int kinds = 0;
    int locked = 0;
    int hidden = 0;
};

// Bombs sit in the same list as cups and are skipped, so a locked bomb does not add to `locked`. A
// hidden cup still adds its kind: two hidden cups and one open cup of the same kind give kinds 1,
// hidden 2.
Counts CountCups(const Puzzle& puzzle) {
    Counts counts;
    std::set<CoffeeType> kinds;
    for (const PuzzleCup& cup : puzzle.cups) {
        if (cup.bomb) {
            continue;
        }
        kinds.insert(cup.kind);
        counts.locked += cup.locked ? 1 : 0;
        counts.hidden += cup.hidden ? 1 : 0;
    }
    counts.kinds = static_cast<int>(kinds.size());
    return counts;
}

// Takes a share from 0 to 1 and rounds to whole percents, so 0.996 shows as "100%" and 0.004 as
// "0%": neither end of the scale proves that all games or none were won.
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100.0);
    return text;
}

// The first proof found decides: taps alone, then boosters. When the verdict on taps alone is
// Unknown but boosters win, the boosters are named although the level might do without them.
std::string BoostersNeeded(const LevelReport& report) {
    const Analysis& a = report.analysis;
    if (a.plain == Verdict::Winnable) {
        return "none";
    }
    if (a.withBoosters == Verdict::Winnable) {
        return BoosterNames(a.boosters);
    }
    return a.withBoosters == Verdict::Unwinnable ? "no help" : "unknown";
}

// Writes lost first moves over all first moves, then the undecided ones if there are some: 3 dead
// ends among 12 moves with 2 undecided give "3/12+2?".
std::string DeadEnds(const Analysis& a) {
    std::string text = std::to_string(a.deadEndFirstMoves) + "/" + std::to_string(a.firstMoves);
    return a.openFirstMoves > 0 ? text + "+" + std::to_string(a.openFirstMoves) + "?" : text;
}

// The count means something only for a level won by taps alone; others get a dash. A count that is
// not exact carries a question mark, as in "4?".
std::string SlotsNeeded(const LevelReport& report) {
    const Analysis& a = report.analysis;
    if (a.plain != Verdict::Winnable) {
        return "-";
    }
    return std::to_string(a.slotsNeeded) + (a.slotsExact ? "" : "?");
}

std::string BotResult(const LevelReport& report) {
    return report.bot ? std::string(Sim::OutcomeName(report.bot->outcome)) : "-";
}

// Pads each cell to its column's width, a negative width aligning to the left. There must be no
// more cells than widths, or the loop reads past the end of kWidths. A cell wider than its column
// is not cut to fit but pushes the rest of the row to the right.
std::string Row(const std::vector<std::string>& cells) {
    // level template cups kinds locked hidden bombs slots verdict boosters random served
    // dead-ends needed states ms bot
    static constexpr int kWidths[] = {-6, -10, 5, 6, 7, 7, 6, 6, -11, -16, 7, 7, 10, 6, 8, 6, -10};
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        char cell[64];
        // The buffer holds 63 characters with the space that parts the columns, so a text of more
        // than 62 loses that space, and then its own tail.
        std::snprintf(cell, sizeof cell, "%*s ", kWidths[i], cells[i].c_str());
        line += cell;
    }
    // The last column is padded too; this drops its trailing blanks. A line of blanks alone
    // becomes empty, since npos + 1 is 0.
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "\n";
}

std::string Slots(const Puzzle& puzzle) {
    return std::to_string(puzzle.openSlots) + "+" + std::to_string(puzzle.bonusSlots);
}

}  // namespace

// An Unknown verdict counts as not fit, so a level whose search ran out of budget lowers the total
// until a larger budget settles it.
bool IsProvenFit(const LevelReport& report) {
    return report.challenge ? report.analysis.withBoosters == Verdict::Winnable
                            : report.analysis.plain == Verdict::Winnable;
}

std::string MoveText(const Puzzle& puzzle, const Move& move) {
    // A lambda, so that the cup is looked up only for moves that have one: the solver's BonusRow
    // move carries cup -1, which would index outside the list.
    const auto path = [&puzzle](int cup) {
        return puzzle.cups[static_cast<std::size_t>(cup)].path;
    };
    switch (move.kind) {
        case MoveKind::Tap:
            return path(move.cup);
        case MoveKind::Rewind:
            return "Rewind " + path(move.cup);
        case MoveKind::Picker:
            return "Picker " + path(move.cup);
        case MoveKind::BonusRow:
            return "BonusRow";
    }
    return "?";
}

std::string SolveTable(const std::vector<LevelReport>& reports) {
    // The headings go through Row as well and so line up with the figures. Their order must match
    // the cells below and kWidths.
    std::string table = Row({"level", "template", "cups", "kinds", "locked", "hidden", "bombs",
                             "slots", "taps alone", "boosters", "random", "served", "dead ends",
                             "needs", "states", "ms", "bot"});
    int fit = 0;
    int outOfBudget = 0;
    double seconds = 0.0;
    for (const LevelReport& report : reports) {
        const Puzzle& p = report.puzzle;
        const Analysis& a = report.analysis;
        const Counts counts = CountCups(p);
        // Challenge levels are all built at the same LevelIndex, so the number would not tell them
        // apart; the template name does.
        const std::string level =
            report.challenge ? std::string("-") : std::to_string(p.levelIndex);
        table += Row({level, p.name, std::to_string(p.CupCount()), std::to_string(counts.kinds),
                      std::to_string(counts.locked), std::to_string(counts.hidden),
                      std::to_string(p.BombCount()), Slots(p), VerdictName(a.plain),
                      BoostersNeeded(report), Percent(a.randomWins), Percent(a.randomServed),
                      DeadEnds(a), SlotsNeeded(report), std::to_string(a.states),
                      std::to_string(static_cast<long>(a.seconds * 1000.0)), BotResult(report)});
        fit += IsProvenFit(report) ? 1 : 0;
        outOfBudget += a.budgetHit ? 1 : 0;
        seconds += a.seconds;
    }
    char summary[240];
    std::snprintf(summary, sizeof summary,
                  "%d/%zu levels proven fit to ship (normal: taps alone; challenge: boosters "
                  "allowed), solved in %.2f s\n",
                  fit, reports.size(), seconds);
    table += summary;
    if (outOfBudget > 0) {
        std::snprintf(summary, sizeof summary,
                      "the budget ran out on %d levels: their \"unknown\" and \"?\" figures are "
                      "not proven (raise --states or --seconds)\n",
                      outOfBudget);
        table += summary;
    }
    return table;
}

std::string SolveJson(const std::vector<LevelReport>& reports) {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelReport& report : reports) {
        const Puzzle& p = report.puzzle;
        const Analysis& a = report.analysis;
        const Counts counts = CountCups(p);
        nlohmann::json moves = nlohmann::json::array();
        for (const Move& move : a.moves) {
            moves.push_back(MoveText(p, move));
        }
        // Shares stay plain fractions here, not rounded percents. A level not won by taps alone
        // gets slotsNeeded 0 where the table has a dash.
        nlohmann::json level = {
            {"name", p.name},
            {"levelIndex", p.levelIndex},
            {"challenge", report.challenge},
            {"cups", p.CupCount()},
            {"bombs", p.BombCount()},
            {"kinds", counts.kinds},
            {"locked", counts.locked},
            {"hidden", counts.hidden},
            {"boxes", p.boxes.size()},
            {"openSlots", p.openSlots},
            {"bonusSlots", p.bonusSlots},
            {"tapsAlone", VerdictName(a.plain)},
            {"boosters", BoostersNeeded(report)},
            {"randomWins", a.randomWins},
            {"randomServed", a.randomServed},
            {"firstMoves", a.firstMoves},
            {"deadEndFirstMoves", a.deadEndFirstMoves},
            {"openFirstMoves", a.openFirstMoves},
            {"slotsNeeded", a.plain == Verdict::Winnable ? a.slotsNeeded : 0},
            {"slotsExact", a.slotsExact},
            {"states", a.states},
            {"seconds", a.seconds},
            {"budgetHit", a.budgetHit},
            {"moves", moves},
        };
        // Without a bot game both keys are absent rather than null, so a reader has to test for
        // them.
        if (report.bot) {
            level["bot"] = Sim::OutcomeName(report.bot->outcome);
            level["botTaps"] = report.bot->taps;
        }
        levels.push_back(level);
    }
    // The inner pair of a string and a value makes this an object with one key, "levels", not an
    // array.
    return nlohmann::json{{"levels", levels}}.dump(2) + "\n";
}

}  // namespace Brewline::Solver
