/*
 * Provides a shared check for packed sprite atlases. For each expected name it looks up the
 * sprite, turns its texture rectangle into pixels, measures how much is drawn there and compares
 * the rectangle with those before it. The counts at the end catch identical pictures and
 * unexpected extra ones.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/ui/SpriteAtlas.h"

namespace Testing {

/// Checks that `atlas` holds exactly the pictures `names`, each in the atlas texture, with ink
/// inside its own rectangle, overlapping no other and unlike every other.
inline void ExpectPackedPictures(const Platform::SpriteAtlas& atlas,
                                 const std::vector<std::string>& names) {
    const auto& texture = *atlas.AtlasTexture();
    std::vector<glm::vec4> rects;
    std::set<std::vector<std::uint8_t>> distinctPictures;
    for (const std::string& name : names) {
        const auto sprite = atlas.Find(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->texture.get(), &texture) << name;
        // Ink (coverage summed over the pixels) inside its own rectangle.
        const int x0 = static_cast<int>(sprite->uvRect.x * texture.Width());
        // uvRect holds the low corner in x, y and the high corner in z, w as fractions of the
        // texture: 0.25 of a 256-pixel width is column 64. The high edge is exclusive.
        const int x1 = static_cast<int>(sprite->uvRect.z * texture.Width());
        const int y0 = static_cast<int>(sprite->uvRect.y * texture.Height());
        const int y1 = static_cast<int>(sprite->uvRect.w * texture.Height());
        std::vector<std::uint8_t> pixels;
        float ink = 0.0f;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Pixels are stored row by row, four bytes each: in a texture 256 wide, x = 3, y =
                // 2 starts at byte (2 * 256 + 3) * 4 = 2060.
                const auto* p =
                    &texture.Pixels()[(static_cast<std::size_t>(y) * texture.Width() + x) * 4];
                pixels.insert(pixels.end(), p, p + 4);
                ink += static_cast<float>(p[3]) / 255.0f;
            }
        }
        // At least a twentieth of the area must be covered, 80 full pixels for a 40 by 40 picture.
        // An empty rectangle fails too, as 0 is not greater than 0.
        EXPECT_GT(ink, static_cast<float>((x1 - x0) * (y1 - y0)) / 20.0f)
            << name << " has hardly any ink";
        distinctPictures.insert(pixels);
        for (const glm::vec4& other : rects) {
            // Two rectangles are apart if one ends before the other begins on either axis; shared
            // edges are allowed.
            const bool apart = sprite->uvRect.z <= other.x || other.z <= sprite->uvRect.x ||
                               sprite->uvRect.w <= other.y || other.w <= sprite->uvRect.y;
            EXPECT_TRUE(apart) << name << " overlaps another picture";
        }
        rects.push_back(sprite->uvRect);
    }
    // Identical pixel data collapses into one set entry, so a repeated picture leaves this count
    // short.
    EXPECT_EQ(distinctPictures.size(), names.size());
    EXPECT_EQ(atlas.Names().size(), names.size());
    EXPECT_EQ(atlas.Find("NoSuchPicture"), nullptr);
}

}  // namespace Testing
