/*
 * Checks what ReadBoard and BoardParts report about a running level: the cups free to tap and what
 * each one holds back, the holder row, the box queue, the bombs and the cup under the tutorial
 * hand. The tests build a level from a JSON file and compare a reading with what that level holds.
 * A reading is a snapshot, so after a tap the tests take a new one, at once or after some game
 * time. Build must come first, because CupAt looks the cups up in the level it stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/sim/BoardReading.h"
#include "levels/LevelManager.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"

namespace Brewline::Sim {
namespace {

class BoardReadingTest : public Testing::GameLevelFixture {
protected:
    // A second call points `level` at the new level, so CupAt then looks there; cup references
    // taken before it belong to the earlier level.
    Platform::SceneObject& Build(const std::string& file) {
        level = &BuildLevel(file);
        Run(1.0f);  // the navigation bake and the first box at the station
        return *level;
    }

    // Row 0 is the front row, drawn at the bottom of the maps, and columns count from the left.
    // What Find returns is dereferenced unchecked, so the cell must still hold its cup.
    [[nodiscard]] const Platform::SceneObject& CupAt(int row, int column) const {
        return *level->Find("Board/Cell " + std::to_string(row) + " " + std::to_string(column) +
                            "/Cup");
    }

    // Matches by object identity, since several cups share a kind. The result points into
    // `reading` and must not be used once that reading is assigned anew; null means the cup is not
    // among the free ones.
    [[nodiscard]] static const FreeCup* FreeCupAt(const BoardReading& reading,
                                                  const Platform::SceneObject& cup) {
        const auto found =
            std::find_if(reading.freeCups.begin(), reading.freeCups.end(),
                         [&cup](const FreeCup& each) { return &each.cup->Object() == &cup; });
        return found == reading.freeCups.end() ? nullptr : &*found;
    }

    ::Testing::DataFolder data;
    // Null until Build. After the level is destroyed it must not be followed until the next Build.
    Platform::SceneObject* level = nullptr;
};

//     Am# Co# La#
//     Am# Co# La#        boxes: Latte, Americano, Coffee
//     La  Am  Co
TEST_F(BoardReadingTest, SeesTheFreeCupsTheirLockedNeighboursTheRowAndTheQueue) {
    Build("content/levels/Start 2.json");
    BoardReading reading = ReadBoard(*level);
    ASSERT_EQ(reading.freeCups.size(), 3U) << "the front row";
    const FreeCup* latte = FreeCupAt(reading, CupAt(0, 0));
    ASSERT_NE(latte, nullptr);
    EXPECT_EQ(latte->kind, CoffeeType::Latte);
    // Only locked neighbours are listed: the Am beside this cup is free already, which leaves the
    // Am# behind it.
    EXPECT_EQ(latte->lockedNeighbours,
              (std::vector<std::optional<CoffeeType>>{CoffeeType::Americano}));
    const FreeCup* americano = FreeCupAt(reading, CupAt(0, 1));
    ASSERT_NE(americano, nullptr);
    EXPECT_EQ(americano->lockedNeighbours,
              (std::vector<std::optional<CoffeeType>>{CoffeeType::Coffee}));
    EXPECT_EQ(reading.freeSlots, 4) << "five slots; the fifth opens from the fifth level";
    EXPECT_TRUE(reading.rowCups.empty());
    ASSERT_EQ(reading.queue.size(), 3U);
    EXPECT_EQ(reading.queue[0].kind, CoffeeType::Latte);
    EXPECT_EQ(reading.queue[0].missing, 3);
    EXPECT_EQ(reading.queue[2].kind, CoffeeType::Coffee);

    ASSERT_TRUE(TapOn(CupAt(0, 1)));
    // Read straight after the tap, with the cup still moving: its slot is already taken, 4 - 1 =
    // 3, and its kind already stands in the row.
    reading = ReadBoard(*level);
    EXPECT_EQ(reading.freeSlots, 3);
    EXPECT_EQ(reading.rowCups, (std::vector<std::optional<CoffeeType>>{CoffeeType::Americano}));
    EXPECT_EQ(FreeCupAt(reading, CupAt(0, 1)), nullptr) << "on its way";

    Run(0.2f);
    reading = ReadBoard(*level);
    EXPECT_NE(FreeCupAt(reading, CupAt(1, 1)), nullptr) << "freed by its front neighbour";
    ASSERT_TRUE(TapOn(CupAt(0, 0)));
    // The condition takes a fresh reading at each check, as `reading` would never change. One
    // latte brings the first box from 3 missing to 2.
    ASSERT_TRUE(RunUntil([&] { return ReadBoard(*level).queue[0].missing == 2; }, 3.0f))
        << "the station box pulls the latte";
}

// A player who looks every frame keeps the parts of the level and follows their changes, until
// another level stands.
TEST_F(BoardReadingTest, KeptPartsFollowTheBoardAndTheNextLevel) {
    Build("content/levels/Start 2.json");
    BoardParts parts;
    parts.Follow(*level);
    EXPECT_EQ(parts.Read().freeCups.size(), 3U);
    ASSERT_TRUE(TapOn(CupAt(0, 1)));
    Run(0.2f);
    parts.Follow(*level);
    const BoardReading afterTap = parts.Read();
    EXPECT_EQ(afterTap.freeSlots, 3);
    EXPECT_NE(FreeCupAt(afterTap, CupAt(1, 1)), nullptr) << "freed by its front neighbour";

    engine.DestroyImmediate(*level);
    // Read comes without a new Follow here: the kept parts must notice by themselves that their
    // level is gone.
    EXPECT_TRUE(parts.Read().freeCups.empty()) << "the level is gone";
    Build("content/levels/Start 4.json");
    parts.Follow(*level);
    const BoardReading next = parts.Read();
    // The front is stepped: the La alone in row 0, and the four cups of row 1 with nothing before
    // them, make 1 + 4 = 5. The hidden cup behind that La is still locked.
    EXPECT_EQ(next.freeCups.size(), 5U) << "the new level's front row";
    EXPECT_EQ(next.queue.size(), ReadBoard(*level).queue.size());
}

//     Co# La# ..  La# La#
//     La# Am# Am# Am# Am#
//     Co  Am  Co? Am  La
//     ..  ..  La  ..  ..
TEST_F(BoardReadingTest, AHiddenCupShowsNoKind) {
    Build("content/levels/Start 4.json");
    Run(0.2f);
    const BoardReading reading = ReadBoard(*level);
    const FreeCup* americano = FreeCupAt(reading, CupAt(1, 1));
    ASSERT_NE(americano, nullptr);
    // This cup also has the Am# behind it as a locked neighbour, so the test looks for an empty
    // kind anywhere in the list and leaves the order open.
    EXPECT_NE(std::find(americano->lockedNeighbours.begin(), americano->lockedNeighbours.end(),
                        std::nullopt),
              americano->lockedNeighbours.end())
        << "the hidden cup beside it";
}

//     Co# Co# Co#
//     Am4 Am5 Am6        the tutorial: a hand over each taught cup in its turn
//     La1 La2 La3
TEST_F(BoardReadingTest, SeesTheCupTheTutorialHandPointsAt) {
    // The hand depends on this index and not on the file: the same level is built again below with
    // index 1 and shows none.
    Trellis::LevelManager::LevelIndex = 0;
    Build("content/levels/Start 1.json");
    BoardReading reading = ReadBoard(*level);
    EXPECT_TRUE(reading.handShown);
    ASSERT_EQ(reading.freeCups.size(), 1U) << "the others wait for their turn";
    ASSERT_EQ(reading.pointedCup, 0U);
    EXPECT_EQ(&reading.freeCups[0].cup->Object(), &CupAt(0, 0));

    ASSERT_TRUE(TapOn(CupAt(0, 0)));
    reading = ReadBoard(*level);
    ASSERT_TRUE(reading.pointedCup);
    // pointedCup is an index into the freeCups of the same reading, so it is looked up afresh
    // after the tap. The hand has moved on from La1 to La2.
    EXPECT_EQ(&reading.freeCups[*reading.pointedCup].cup->Object(), &CupAt(0, 1));

    Trellis::LevelManager::LevelIndex = 1;
    Build("content/levels/Start 1.json");
    EXPECT_FALSE(ReadBoard(*level).handShown) << "the hands show only in the first level";
}

//     Am#  Am   Am#
//     B30# B3#  La#        the bomb fixture: no boxes
//     La   La   Am
TEST_F(BoardReadingTest, SeesTheBombsCountingAndTheCupsThatFreeThem) {
    Build("tests/game/bomb/BombLevel.json");
    BoardReading reading = ReadBoard(*level);
    ASSERT_EQ(reading.bombs.size(), 2U);
    // Build has already run one second, so the fuses of 30 and 3 on the map read 29 and 2.
    EXPECT_EQ(reading.bombs[0].secondsLeft, 29);
    EXPECT_EQ(reading.bombs[1].secondsLeft, 2);
    EXPECT_FALSE(reading.bombs[0].free || reading.bombs[1].free);
    // blockedBombs holds the seconds left on each bomb the cup keeps locked, so the 29 here is the
    // bomb right behind this cup.
    EXPECT_EQ(FreeCupAt(reading, CupAt(0, 0))->blockedBombs, std::vector<int>{29});
    EXPECT_EQ(FreeCupAt(reading, CupAt(0, 1))->blockedBombs, std::vector<int>{2});
    EXPECT_TRUE(FreeCupAt(reading, CupAt(0, 2))->blockedBombs.empty());
    EXPECT_EQ(FreeCupAt(reading, CupAt(2, 1))->blockedBombs, std::vector<int>{2})
        << "the cup boxed in behind it";

    // The bomb behind this cup has about 2 s left, so the 0.2 s run below frees it well before it
    // would blow.
    ASSERT_TRUE(TapOn(CupAt(0, 1)));
    Run(0.2f);
    reading = ReadBoard(*level);
    EXPECT_TRUE(reading.bombs[1].free) << "freed by the cup that left";
    ASSERT_TRUE(TapOn(reading.bombs[1].bomb->Object()));
    EXPECT_EQ(ReadBoard(*level).bombs.size(), 1U) << "a disarmed bomb counts no more";
}

}  // namespace
}  // namespace Brewline::Sim
