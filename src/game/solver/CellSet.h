#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace Brewline::Solver {

/// A set of board points by index, 0 to kCapacity - 1: a plain value that compares, hashes and
/// copies in a few instructions, since the search keeps millions of them.
class CellSet {
public:
    static constexpr int kCapacity = 128;

    void Set(int point) { _words[Word(point)] |= Bit(point); }
    void Reset(int point) { _words[Word(point)] &= ~Bit(point); }
    [[nodiscard]] bool Test(int point) const { return (_words[Word(point)] & Bit(point)) != 0; }
    [[nodiscard]] int Count() const { return std::popcount(_words[0]) + std::popcount(_words[1]); }
    [[nodiscard]] bool Empty() const { return (_words[0] | _words[1]) == 0; }

    [[nodiscard]] std::size_t Hash() const {
        // Two rounds of a 64-bit mix: the sets differ in few bits from one state to the next.
        std::uint64_t h = _words[0] * 0x9E3779B97F4A7C15ULL;
        h ^= (h >> 29) ^ (_words[1] * 0xBF58476D1CE4E5B9ULL);
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    /// Word by word: the defaulted comparison of the array is a call to memcmp, and a search
    /// compares sets for every board it meets.
    friend bool operator==(const CellSet& a, const CellSet& b) {
        return ((a._words[0] ^ b._words[0]) | (a._words[1] ^ b._words[1])) == 0;
    }

    friend CellSet operator|(const CellSet& a, const CellSet& b) {
        return CellSet({a._words[0] | b._words[0], a._words[1] | b._words[1]});
    }
    friend CellSet operator&(const CellSet& a, const CellSet& b) {
        return CellSet({a._words[0] & b._words[0], a._words[1] & b._words[1]});
    }
    [[nodiscard]] CellSet operator~() const { return CellSet({~_words[0], ~_words[1]}); }
    /// Every point moved `by` (0 to kCapacity - 1) indices up; those past the capacity drop.
    [[nodiscard]] CellSet ShiftedUp(int by) const {
        if (by >= 64) {
            return CellSet({0, _words[0] << (by - 64)});
        }
        if (by == 0) {
            return *this;
        }
        return CellSet({_words[0] << by, _words[1] << by | _words[0] >> (64 - by)});
    }
    /// Every point moved `by` (0 to kCapacity - 1) indices down; those below 0 drop.
    [[nodiscard]] CellSet ShiftedDown(int by) const {
        if (by >= 64) {
            return CellSet({_words[1] >> (by - 64), 0});
        }
        if (by == 0) {
            return *this;
        }
        return CellSet({_words[0] >> by | _words[1] << (64 - by), _words[1] >> by});
    }
    /// Calls `visit(point)` for each point in the set, in increasing order.
    template <typename Visit>
    void ForEach(const Visit& visit) const {
        for (std::size_t word = 0; word < _words.size(); ++word) {
            for (std::uint64_t bits = _words[word]; bits != 0; bits &= bits - 1) {
                visit(static_cast<int>(word * 64) + std::countr_zero(bits));
            }
        }
    }

    CellSet() = default;

private:
    explicit CellSet(const std::array<std::uint64_t, 2>& words) : _words(words) {}

    static std::size_t Word(int point) { return static_cast<std::size_t>(point) >> 6; }
    static std::uint64_t Bit(int point) { return std::uint64_t{1} << (point & 63); }

    std::array<std::uint64_t, 2> _words{};
};

}  // namespace Brewline::Solver
