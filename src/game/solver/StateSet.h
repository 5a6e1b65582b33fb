#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/solver/BoardModel.h"

namespace Brewline::Solver {

/// A set of boards at rest (State::SameAs), kept flat: the boards in one array in the order they
/// joined, and a table of open addressing over them, each slot holding 32 bits of the board's hash
/// and its place in the array. A search adds a board for every board it looks at; a set of one
/// node per board would go to the heap for each.
class StateSet {
public:
    /// The hash the set files `state` under: a board looked for in several sets is hashed once.
    [[nodiscard]] static std::uint32_t HashOf(const State& state);

    [[nodiscard]] bool Contains(const State& state) const { return Contains(state, HashOf(state)); }
    /// Contains, given HashOf(state).
    [[nodiscard]] bool Contains(const State& state, std::uint32_t hash) const;
    /// Adds `state`; false when an equal board is in the set already.
    bool Insert(const State& state) { return Insert(state, HashOf(state)); }
    /// Insert, given HashOf(state).
    bool Insert(const State& state, std::uint32_t hash);
    /// Adds every board of `other`.
    void Merge(const StateSet& other);
    /// Empties the set and keeps its memory.
    void Clear();
    [[nodiscard]] std::size_t Size() const { return _boards.size(); }

private:
    struct Slot {
        std::uint32_t hash = 0;
        /// One past the board's place in `_boards`; 0 for an empty slot.
        std::uint32_t board = 0;
    };

    /// The slot holding a board equal to `state`, or the empty slot where it would go.
    [[nodiscard]] std::size_t Find(const State& state, std::uint32_t hash) const;
    void Grow();

    std::vector<State> _boards;
    std::vector<Slot> _slots;
};

}  // namespace Brewline::Solver
