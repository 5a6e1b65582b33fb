/*
 * Picks the bot's next move from one reading of the board. ChooseTap first takes the cups already
 * in the row off the queue's needs, then turns each free cup into a Candidate, and runs Best over
 * that one list with a new filter and ordering for each step, returning the first hit. Neither
 * choice keeps state between calls. ChooseTap ignores free bombs, so a caller that wants them
 * tapped first asks ChooseBomb before it.
 */
#include "game/sim/Bot.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Brewline::Sim {
namespace {

// The largest int sorts behind every real place and fails the look-ahead test whatever `lookAhead`
// is.
constexpr int kNotWanted = std::numeric_limits<int>::max();

// What the queue still lacks once the cups in the row have gone to the first boxes of their
// kind that lack them.
std::vector<WantedBox> StillMissing(const BoardReading& reading) {
    std::vector<WantedBox> queue = reading.queue;
    for (const std::optional<CoffeeType>& kind : reading.rowCups) {
        if (!kind) {
            continue;
        }
        // One cup fills one place, hence the break. With two boxes of a kind lacking 1 and 3, two
        // such cups in the row leave 0 and 2.
        for (WantedBox& box : queue) {
            if (box.kind == *kind && box.missing > 0) {
                --box.missing;
                break;
            }
        }
    }
    return queue;
}

// Place in the queue of the first box that lacks this kind; kNotWanted for none, or for a
// hidden kind.
int QueueRank(const std::optional<CoffeeType>& kind, const std::vector<WantedBox>& queue) {
    if (!kind) {
        return kNotWanted;
    }
    // A box that lacks nothing more is passed over but still counts as a place, so rank 0 means
    // the station box itself.
    for (std::size_t place = 0; place < queue.size(); ++place) {
        if (queue[place].kind == *kind && queue[place].missing > 0) {
            return static_cast<int>(place);
        }
    }
    return kNotWanted;
}

constexpr int kNoBomb = std::numeric_limits<int>::max();

struct Candidate {
    std::size_t index = 0;
    /// The cup's own rank.
    int rank = kNotWanted;
    /// Locked cups it frees, and the lowest rank among them.
    int frees = 0;
    int freedRank = kNotWanted;
    /// Seconds left on the soonest blocked bomb it frees.
    int freedBomb = kNoBomb;
};

Candidate Assess(std::size_t index, const FreeCup& cup, const std::vector<WantedBox>& missing) {
    Candidate candidate{.index = index,
                        .rank = QueueRank(cup.kind, missing),
                        .frees = static_cast<int>(cup.lockedNeighbours.size())};
    // A hidden neighbour counts in `frees` but cannot lower `freedRank`: neighbours of rank 4,
    // hidden and 2 give 3 and 2.
    for (const std::optional<CoffeeType>& kind : cup.lockedNeighbours) {
        candidate.freedRank = std::min(candidate.freedRank, QueueRank(kind, missing));
    }
    for (const int secondsLeft : cup.blockedBombs) {
        candidate.freedBomb = std::min(candidate.freedBomb, secondsLeft);
    }
    return candidate;
}

bool SoonerThenFreesMore(const Candidate& a, const Candidate& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.frees > b.frees;
}

bool DigsSoonerThenFreesMore(const Candidate& a, const Candidate& b) {
    if (a.freedRank != b.freedRank) {
        return a.freedRank < b.freedRank;
    }
    return SoonerThenFreesMore(a, b);
}

bool FreesTheSoonerBomb(const Candidate& a, const Candidate& b) {
    return a.freedBomb != b.freedBomb ? a.freedBomb < b.freedBomb : SoonerThenFreesMore(a, b);
}

// The best of the candidates that pass `eligible`, by `better`; nothing when none passes.
// Among equals the earlier candidate stays.
template <typename Eligible, typename Better>
std::optional<std::size_t> Best(const std::vector<Candidate>& candidates, Eligible eligible,
                                Better better) {
    const Candidate* best = nullptr;
    for (const Candidate& each : candidates) {
        // `better` has to be strict, or a later equal would replace the earlier candidate.
        if (eligible(each) && (!best || better(each, *best))) {
            best = &each;
        }
    }
    return best ? std::optional<std::size_t>(best->index) : std::nullopt;
}

}  // namespace

std::optional<std::size_t> Bot::ChooseBomb(const BoardReading& reading) const {
    std::optional<std::size_t> soonest;
    for (std::size_t i = 0; _def.playsBombs && i < reading.bombs.size(); ++i) {
        const SeenBomb& bomb = reading.bombs[i];
        if (bomb.free && (!soonest || bomb.secondsLeft < reading.bombs[*soonest].secondsLeft)) {
            soonest = i;
        }
    }
    return soonest;
}

std::optional<std::size_t> Bot::ChooseTap(const BoardReading& reading) const {
    // This holds for the tutorial hand's cup too.
    if (reading.freeSlots <= 0 || reading.freeCups.empty()) {
        return std::nullopt;
    }
    if (reading.handShown) {
        return reading.pointedCup;
    }
    const std::vector<WantedBox> missing = StillMissing(reading);
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < reading.freeCups.size(); ++i) {
        candidates.push_back(Assess(i, reading.freeCups[i], missing));
    }
    // The lowest int switches the bomb step off, as no countdown gets down to it.
    const int urgency = _def.playsBombs ? _def.bombUrgency : std::numeric_limits<int>::min();
    if (auto bomb = Best(
            candidates, [urgency](const Candidate& c) { return c.freedBomb <= urgency; },
            FreesTheSoonerBomb)) {
        return bomb;
    }
    // Tested before the spare slots, so a cup for the station may take the last one.
    if (auto station = Best(
            candidates, [](const Candidate& c) { return c.rank == 0; }, SoonerThenFreesMore)) {
        return station;
    }
    // With `spareSlots` 1, one free slot means waiting and two let the steps below run.
    if (reading.freeSlots <= _def.spareSlots) {
        return std::nullopt;
    }
    if (auto digForStation = Best(
            candidates, [](const Candidate& c) { return c.freedRank == 0; }, SoonerThenFreesMore)) {
        return digForStation;
    }
    const int lookAhead = _def.lookAhead;
    if (auto soon = Best(
            candidates, [lookAhead](const Candidate& c) { return c.rank < lookAhead; },
            SoonerThenFreesMore)) {
        return soon;
    }
    // Cups that free only hidden or unwanted ones tie on `freedRank`, and their own rank decides.
    if (auto dig = Best(
            candidates, [](const Candidate& c) { return c.frees > 0; }, DigsSoonerThenFreesMore)) {
        return dig;
    }
    // Reached only when no cup frees another; as there is at least one free cup, this finds one.
    return Best(
        candidates, [](const Candidate&) { return true; }, SoonerThenFreesMore);
}

}  // namespace Brewline::Sim
