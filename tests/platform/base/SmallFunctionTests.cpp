#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "platform/base/SmallFunction.h"

using Platform::SmallFunction;

namespace {

// Both a callable that fits in place and one that goes to the heap: each copy calls with its own
// captures, and every capture is released exactly once.
TEST(SmallFunction, CopiesMovesAndReleasesWhatItHoldsInPlaceOrOnTheHeap) {
    const auto token = std::make_shared<int>(5);
    const std::array<int, 32> padding{};  // too big for the room inside
    using Adder = SmallFunction<int(int)>;
    const std::pair<const char*, Adder> cases[] = {
        {"in place", Adder([token](int x) { return x + *token; })},
        {"on the heap", Adder([token, padding](int x) { return x + *token + padding[0]; })}};
    for (const auto& [where, made] : cases) {
        Adder copy = made;
        Adder moved = std::move(copy);
        EXPECT_FALSE(copy) << where;  // NOLINT(bugprone-use-after-move): moved from, so empty
        EXPECT_EQ(moved(1), 6) << where;
        Adder assigned;
        assigned = moved;
        EXPECT_EQ(assigned(2), 7) << where;
        EXPECT_EQ(made(3), 8) << where << ": the original still holds its own";
    }
    const long held = token.use_count();
    {
        Adder extra = cases[1].second;
        Adder other = cases[0].second;
        other = std::move(extra);
        EXPECT_EQ(token.use_count(), held + 1) << "the overwritten one let its capture go";
    }
    EXPECT_EQ(token.use_count(), held);
}

TEST(SmallFunction, IsEmptyWhenMadeFromNothing) {
    const std::function<void()> none;
    void (*nowhere)() = nullptr;
    EXPECT_FALSE(SmallFunction<void()>(none));
    EXPECT_FALSE(SmallFunction<void()>(nowhere));
    EXPECT_FALSE(SmallFunction<void()>(nullptr));
    int calls = 0;
    SmallFunction<void()> some(std::function<void()>([&calls] { ++calls; }));
    ASSERT_TRUE(some);
    some();
    EXPECT_EQ(calls, 1);
    some = nullptr;
    EXPECT_FALSE(some);
}

}  // namespace
