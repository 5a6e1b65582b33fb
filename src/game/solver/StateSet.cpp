/*
 * Keeps a set of boards as an array plus a hash table of places in it, probed one slot after
 * another. Lookups and insertions both go through Find, which relies on the table having a power
 * of two slots and at least one empty. Boards leave only all together, so no probe run is ever
 * broken by a gap.
 */
#include "game/solver/StateSet.h"

#include <algorithm>

namespace Brewline::Solver {
namespace {

// The table is at most half full, so that a probe meets an empty slot within a few steps.
constexpr std::size_t kFirstSlots = 64;

}  // namespace

std::uint32_t StateSet::HashOf(const State& state) {
    const std::size_t hash = state.Hash();
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::size_t StateSet::Find(const State& state, std::uint32_t hash) const {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = _slots[at];
        if (slot.board == 0 || (slot.hash == hash && _boards[slot.board - 1].SameAs(state))) {
            return at;
        }
    }
}

bool StateSet::Contains(const State& state, std::uint32_t hash) const {
    // A new set has no slots at all, and Find would then probe an empty table.
    return !_slots.empty() && _slots[Find(state, hash)].board != 0;
}

bool StateSet::Insert(const State& state, std::uint32_t hash) {
    // Growing comes before Find because it moves the slots. With 64 slots, 32 boards fit and the
    // 33rd doubles the table, as 66 is more than 64.
    if (2 * (_boards.size() + 1) > _slots.size()) {
        Grow();
    }
    Slot& slot = _slots[Find(state, hash)];
    if (slot.board != 0) {
        return false;
    }
    _boards.push_back(state);
    slot = {.hash = hash, .board = static_cast<std::uint32_t>(_boards.size())};
    return true;
}

void StateSet::Merge(const StateSet& other) {
    for (const State& state : other._boards) {
        (void)Insert(state);
    }
}

void StateSet::Clear() {
    _boards.clear();
    std::fill(_slots.begin(), _slots.end(), Slot{});
}

void StateSet::Grow() {
    std::vector<Slot> old(std::max(kFirstSlots, 2 * _slots.size()));
    old.swap(_slots);
    const std::size_t mask = _slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.board == 0) {
            continue;
        }
        // The boards are known to differ, so the stored hash is enough and no board is compared.
        std::size_t at = slot.hash & mask;
        while (_slots[at].board != 0) {
            at = (at + 1) & mask;
        }
        _slots[at] = slot;
    }
}

}  // namespace Brewline::Solver
