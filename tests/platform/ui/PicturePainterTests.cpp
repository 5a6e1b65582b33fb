/*
 * Paints two letters into a small picture and scans its pixels to check that the ink lies around
 * the requested centre and has the requested colour.
 */
#include "platform/ui/PicturePainter.h"

#include <gtest/gtest.h>

#include "platform/render/text/Font.h"

namespace {

// Where the painted text has ink, by column: the columns it covers and how much of each.
TEST(PicturePainterText, InkFallsInsideTheLaidOutBoxInTheStylesColour) {
    Platform::Font* font = Platform::Font::Default();
    ASSERT_NE(font, nullptr) << "the default font package is missing";
    Platform::PicturePainter painter(200, 60);
    const Platform::Color red(1.0f, 0.0f, 0.0f, 1.0f);

    painter.Write("HH", {100.0f, 30.0f}, {.size = 30.0f, .color = red}, *font);
    const Platform::Image image = painter.ToImage();

    int inked = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Platform::Color c = image.PixelAt(x, y);
            // Faint edge pixels are skipped, so the position and colour checks apply to solid ink.
            if (c.a < 0.5f) {
                continue;
            }
            ++inked;
            // The centre is (100, 30), so the limits allow 30 pixels to either side and 20 above
            // and below.
            EXPECT_GT(x, 70) << "left of the centred text";
            EXPECT_LT(x, 130) << "right of the centred text";
            EXPECT_GT(y, 10);
            EXPECT_LT(y, 50);
            EXPECT_GT(c.r, 0.95f);
            EXPECT_LT(c.g, 0.05f);
        }
    }
    // An empty picture would pass the loop without one check, so the count proves that something
    // was painted.
    EXPECT_GT(inked, 100) << "two capitals 30 pixels tall";
}

}  // namespace
