/*
 * Runs the shared sound checks over the game's bank and pins its size, so adding a recipe means
 * raising the count here.
 */
#include "game/looks/GameSounds.h"

#include <gtest/gtest.h>

#include "support/SoundChecks.h"

namespace Brewline {
namespace {

TEST(GameSounds, AreDistinctAndClean) {
    Testing::ExpectDistinctCleanSounds(GameSounds::Bank());
    EXPECT_EQ(GameSounds::Bank().Recipes().size(), 9u);
}

}  // namespace
}  // namespace Brewline
