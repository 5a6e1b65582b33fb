/*
 * Checks that a window's place and size survive from Remember to Recall, and that values out of
 * range or incomplete give back the defaults passed in.
 */
#include "game/app/WindowMemory.h"

#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "support/DataFolder.h"

namespace Brewline {
namespace {

TEST(WindowMemory, ARememberedWindowOpensWhereItWasLeft) {
    Testing::DataFolder data;
    const Platform::WindowDef defaults{};
    const Platform::WindowDef first = WindowMemory::Recall(defaults);
    EXPECT_FALSE(first.position.has_value()) << "nothing remembered: centred";
    EXPECT_EQ(first.width, defaults.width);

    WindowMemory::Remember({.position = {120, 40}, .size = {500, 1000}});
    const Platform::WindowDef again = WindowMemory::Recall(defaults);
    ASSERT_TRUE(again.position.has_value());
    EXPECT_EQ(*again.position, glm::ivec2(120, 40));
    EXPECT_EQ(again.width, 500);
    EXPECT_EQ(again.height, 1000);
}

TEST(WindowMemory, AnImplausibleOrPartialMemoryGivesTheDefaultWindow) {
    Testing::DataFolder data;
    const Platform::WindowDef defaults{};
    // The widths include the first value beyond each limit. The height of 800 is the one accepted
    // below, so the width alone causes the refusal, and the position is dropped along with it.
    for (const int width :
         {0, -5, WindowMemory::kSmallestSide - 1, WindowMemory::kLargestSide + 1}) {
        WindowMemory::Remember({.position = {10, 10}, .size = {width, 800}});
        const Platform::WindowDef recalled = WindowMemory::Recall(defaults);
        EXPECT_FALSE(recalled.position.has_value()) << width;
        EXPECT_EQ(recalled.width, defaults.width) << width;
    }
    // Stores a usable window first, so the missing key is the one reason for the position to be
    // absent.
    WindowMemory::Remember({.position = {10, 10}, .size = {500, 800}});
    Platform::Prefs::DeleteKey("WindowY");
    EXPECT_FALSE(WindowMemory::Recall(defaults).position.has_value());
}

}  // namespace
}  // namespace Brewline
