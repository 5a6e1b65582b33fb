/*
 * Checks which cup or bomb the bot picks from board readings written by hand, with no level
 * running. Small builders assemble the free cups, the queue, the holder row and the bombs;
 * ChooseTap and ChooseBomb then answer with an index into the reading's cups or bombs, or with
 * nothing when the bot should wait. The table covers the default bot, and the tests after it cover
 * the tutorial hand, the bombs and changed BotDef settings. The object pointers in these readings
 * are null, so a choice can rest only on kinds, numbers and order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/sim/Bot.h"

namespace Brewline::Sim {
namespace {

constexpr CoffeeType La = CoffeeType::Latte;
constexpr CoffeeType Am = CoffeeType::Americano;
constexpr CoffeeType Fr = CoffeeType::Frappe;
constexpr CoffeeType Co = CoffeeType::Coffee;
constexpr CoffeeType Wm = CoffeeType::WhiteMocha;

// `frees` lists the kinds of the locked neighbours a tap on this cup would free, and `bombs` the
// seconds left on the bombs it blocks. Left out, the cup frees nothing.
FreeCup Cup(CoffeeType kind, std::vector<std::optional<CoffeeType>> frees = {},
            std::vector<int> bombs = {}) {
    return {.cup = nullptr,
            .kind = kind,
            .lockedNeighbours = std::move(frees),
            .blockedBombs = std::move(bombs)};
}

// An empty kind is how a reading shows a cup whose kind the player cannot see.
FreeCup HiddenCup() {
    return {.cup = nullptr, .kind = std::nullopt, .lockedNeighbours = {}, .blockedBombs = {}};
}

// The first kind is the box at the station, the rest follow in order. Each box is empty and misses
// three cups; a case that needs a partly filled box writes its queue out.
std::vector<WantedBox> Queue(const std::vector<CoffeeType>& kinds) {
    std::vector<WantedBox> queue;
    queue.reserve(kinds.size());
    for (CoffeeType kind : kinds) {
        queue.push_back({.kind = kind, .missing = 3});
    }
    return queue;
}

// freeSlots is not worked out from rowCups, so a case must give both to suit each other. The hand
// is off, which lets the ordinary rules decide.
BoardReading Reading(std::vector<FreeCup> freeCups, int freeSlots, std::vector<WantedBox> queue,
                     std::vector<std::optional<CoffeeType>> rowCups = {},
                     std::vector<SeenBomb> bombs = {}) {
    return {.freeCups = std::move(freeCups),
            .freeSlots = freeSlots,
            .rowCups = std::move(rowCups),
            .queue = std::move(queue),
            .bombs = std::move(bombs),
            .handShown = false,
            .pointedCup = std::nullopt};
}

SeenBomb Bomb(int secondsLeft, bool free) {
    return {.bomb = nullptr, .secondsLeft = secondsLeft, .free = free};
}

struct BotCase {
    std::string name;
    BoardReading reading;
    // Index into the reading's freeCups; empty when the bot should tap nothing.
    std::optional<std::size_t> tap;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const BotCase& c, std::ostream* out) {
    *out << c.name;
}

// One case traced: the station's La box misses 1 and the row already holds a La, so that box is
// provided for. The free La is then of no use to it, and the bot takes the Am for the next box,
// index 1.
class BotChoice : public ::testing::TestWithParam<BotCase> {};

TEST_P(BotChoice, TapsTheCupAPersonWould) {
    EXPECT_EQ(Bot().ChooseTap(GetParam().reading), GetParam().tap);
}

// The default bot: a look-ahead of three boxes, one slot kept for the station's kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotChoice,
    ::testing::Values(
        BotCase{"the station's kind, even into the last free slot",
                Reading({Cup(Am), Cup(La)}, 1, Queue({La, Am})), 1},
        BotCase{"the last free slot waits for the station's kind",
                Reading({Cup(Am, {La})}, 1, Queue({La, Am})), std::nullopt},
        BotCase{"no free slot: a tap would do nothing", Reading({Cup(La)}, 0, Queue({La})),
                std::nullopt},
        BotCase{"nothing free to tap", Reading({}, 4, Queue({La})), std::nullopt},
        BotCase{"of two station cups, the one that frees more",
                Reading({Cup(La), Cup(La, {Co})}, 4, Queue({La})), 1},
        BotCase{"digs for the station before taking a cup for the next box",
                Reading({Cup(Am), Cup(Co, {La})}, 3, Queue({La, Am, Co})), 1},
        BotCase{"a cup the row already brings no longer counts for the station",
                Reading({Cup(La), Cup(Am)}, 3,
                        {{.kind = La, .missing = 1}, {.kind = Am, .missing = 3}}, {La}),
                1},
        BotCase{"a cup for the next boxes before one that only frees others",
                Reading({Cup(Co, {Co, Co}), Cup(Fr)}, 3, Queue({La, Am, Fr, Co})), 1},
        BotCase{"digging frees the kind the queue wants first",
                Reading({Cup(Co, {Wm}), Cup(Wm, {Co})}, 3, Queue({La, Am, Fr, Co, Wm})), 1},
        BotCase{"with nothing to dig, the cup wanted first; a hidden one last",
                Reading({HiddenCup(), Cup(Co)}, 3, Queue({La, Am, Fr, Co})), 1},
        BotCase{"the reading's earlier cup among equals",
                Reading({Cup(La), Cup(La)}, 2, Queue({La})), 0},
        BotCase{"a cup that frees a bomb about to blow before the station's kind",
                Reading({Cup(La), Cup(Am, {}, {8})}, 1, Queue({La})), 1},
        BotCase{"a bomb with time to spare waits for the station's kind",
                Reading({Cup(La), Cup(Am, {}, {40})}, 3, Queue({La})), 0},
        BotCase{"of two cups that free bombs, the one that frees the sooner bomb",
                Reading({Cup(La, {}, {15}), Cup(Am, {}, {6})}, 3, Queue({La})), 1}));

// One reading goes through three states. With the hand on cup 1 the bot takes the Am, though the
// La at 0 suits the station; with a hand but no pointed cup it waits; with the hand gone it takes
// the La.
TEST(BotTutorial, TapsOnlyTheCupTheHandPointsAt) {
    BoardReading reading = Reading({Cup(La), Cup(Am)}, 3, Queue({La}));
    reading.handShown = true;
    reading.pointedCup = 1;
    EXPECT_EQ(Bot().ChooseTap(reading), 1U) << "not the station's kind";
    reading.pointedCup = std::nullopt;
    EXPECT_EQ(Bot().ChooseTap(reading), std::nullopt) << "the pointed cup cannot move yet";
    reading.handShown = false;
    EXPECT_EQ(Bot().ChooseTap(reading), 0U) << "the lesson over, the bot plays as ever";
}

TEST(BotBombs, TapsTheFreeBombWithTheLeastTimeLeftFirst) {
    const BoardReading reading =
        Reading({Cup(La)}, 3, Queue({La}), {}, {Bomb(5, false), Bomb(30, true), Bomb(12, true)});
    // Index 2 is the bomb with 12 s. The one with 5 s is nearer to blowing but blocked, so it is
    // passed over, and 12 is less than 30.
    EXPECT_EQ(Bot().ChooseBomb(reading), 2U);
    EXPECT_EQ(Bot().ChooseBomb(Reading({}, 3, Queue({La}), {}, {Bomb(5, false)})), std::nullopt)
        << "a blocked bomb cannot be disarmed";
}

TEST(BotBombs, ABotThatDoesNotPlayBombsLetsThemBe) {
    // The setting must reach both choices: ChooseBomb leaves even a free bomb alone, and ChooseTap
    // no longer favours the cup that blocks one. In the table above, the default bot does turn to
    // such a cup at 8 s, also with one free slot.
    const Bot bot({.playsBombs = false});
    EXPECT_EQ(bot.ChooseBomb(Reading({}, 3, Queue({La}), {}, {Bomb(5, true)})), std::nullopt);
    EXPECT_EQ(bot.ChooseTap(Reading({Cup(La), Cup(Am, {}, {3})}, 1, Queue({La}))), 0U)
        << "the station's kind, not the cup by the bomb";
}

TEST(BotDef, MoreSpareSlotsMakeTheBotWaitSooner) {
    // The Am is not the station's kind, so it may only go into a slot beyond the spare ones. With
    // 2 free slots, 1 spare leaves room for it and 2 spare leave none.
    const BoardReading reading = Reading({Cup(Am)}, 2, Queue({La, Am}));
    EXPECT_EQ(Bot({.lookAhead = 3, .spareSlots = 1}).ChooseTap(reading), 0U);
    EXPECT_EQ(Bot({.lookAhead = 3, .spareSlots = 2}).ChooseTap(reading), std::nullopt);
}

}  // namespace
}  // namespace Brewline::Sim
