/*
 * Checks that the cup icon atlas holds one picture per coffee kind and that a lookup by name gives
 * the atlas's own entry.
 */
#include "game/looks/CupIcons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/CoffeeType.h"
#include "support/AtlasChecks.h"

namespace Brewline {
namespace {

TEST(CupIcons, OneIconPerKindWithInkAndNoOverlap) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kCoffeeTypeCount; ++i) {
        names.push_back(CupIcons::Name(i));
    }
    // Names count from zero, so 17 kinds end at Cup16.
    EXPECT_EQ(names.front(), "Cup0");
    EXPECT_EQ(names.back(), "Cup16");
    Testing::ExpectPackedPictures(CupIcons::Atlas(), names);
    EXPECT_EQ(CupIcons::Find("Cup3"), CupIcons::Atlas().Find("Cup3"));
}

}  // namespace
}  // namespace Brewline
