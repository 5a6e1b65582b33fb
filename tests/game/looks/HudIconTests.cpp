// The HUD's pictures as content finds them. The atlas lands in
// build/<preset>/test-output/looks/hud-icons.png for a person to look at; the checks are what a
// button needs of its picture: a light face inside a dark outline, and each one its own shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/app/GameComponents.h"
#include "game/looks/HudIcons.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "support/AtlasChecks.h"

namespace Brewline {
namespace {

using Platform::Image;

// The icons measured for outline and face; the pictures the test appends to its own copy of this
// list get the packing check only.
const std::vector<std::string> kIcons{"Rewind", "BonusRow", "Picker", "Restart", "Trophy"};

// The atlas texture as an image (texture rows run from the bottom up).
Image AtlasImage(const Platform::Texture& texture) {
    Image image{texture.Width(), texture.Height(), {}};
    const auto row = static_cast<std::ptrdiff_t>(texture.Width()) * 4;
    // Appends the texture's last row first, so in a texture 256 rows high row 255 becomes image
    // row 0.
    for (int y = texture.Height() - 1; y >= 0; --y) {
        const auto begin = texture.Pixels().begin() + y * row;
        image.rgba.insert(image.rgba.end(), begin, begin + row);
    }
    return image;
}

// Ink and face need not add up to total: mid-grey and see-through pixels count in total alone.
struct Coverage {
    int ink = 0;   // dark, opaque: the outline
    int face = 0;  // light, opaque
    int total = 0;
};

Coverage Measure(const Image& atlas, const Platform::Sprite& sprite) {
    Coverage coverage;
    const int x0 = static_cast<int>(sprite.uvRect.x * static_cast<float>(atlas.width));
    const int x1 = static_cast<int>(sprite.uvRect.z * static_cast<float>(atlas.width));
    // Texture v grows upwards and image rows grow downwards, so the sprite's upper edge, w, gives
    // the first row. At height 256, v from 0.5 to 0.75 covers rows 64 up to but not including 128.
    const int y0 = static_cast<int>((1.0f - sprite.uvRect.w) * static_cast<float>(atlas.height));
    const int y1 = static_cast<int>((1.0f - sprite.uvRect.y) * static_cast<float>(atlas.height));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Platform::Color c = atlas.PixelAt(x, y);
            ++coverage.total;
            const float grey = (c.r + c.g + c.b) / 3.0f;
            // The gap between 0.3 and 0.55 leaves blended pixels between outline and face out of
            // both counts.
            coverage.ink += c.a > 0.9f && grey < 0.3f ? 1 : 0;
            coverage.face += c.a > 0.9f && grey > 0.55f ? 1 : 0;
        }
    }
    return coverage;
}

TEST(HudIcons, EachIsASpriteContentNamesWithALightFaceInsideADarkOutline) {
    // The icons are looked up below through this registry, the way content finds them, so both
    // registrations come first.
    Platform::ComponentRegistry registry;
    Platform::RegisterPlatformComponents(registry);
    RegisterGameComponents(registry);
    const Platform::SpriteAtlas& atlas = HudIcons::Atlas();
    std::vector<std::string> pictures = kIcons;
    pictures.insert(pictures.end(), {"Legendary", "SwitchOn", "SwitchOff", "Ribbon"});
    ::Testing::ExpectPackedPictures(atlas, pictures);
    const Image image = AtlasImage(*atlas.AtlasTexture());
    const auto folder = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "looks";
    std::filesystem::create_directories(folder);
    std::string error;
    // Saved before the icons are measured, so the picture is there to look at even when a check
    // below fails.
    EXPECT_TRUE(Platform::SavePng(image, folder / "hud-icons.png", error)) << error;

    for (const std::string& name : kIcons) {
        SCOPED_TRACE(name);
        const auto sprite = registry.Assets().Find<const Platform::Sprite>(name);
        ASSERT_NE(sprite, nullptr);
        // The same sprite object as the atlas holds, not a copy.
        EXPECT_EQ(sprite, atlas.Find(name));
        const Coverage coverage = Measure(image, *sprite);
        // For an icon of 64 by 64, 4096 pixels in all, the limits are more than 81 ink, more than
        // 409 face and fewer than 3072 together. An empty rectangle fails, as 0 is not above 0.
        EXPECT_GT(coverage.ink, coverage.total / 50) << "an outline";
        EXPECT_GT(coverage.face, coverage.total / 10) << "a face a tinted button shows";
        EXPECT_LT(coverage.ink + coverage.face, coverage.total * 3 / 4) << "a shape, not a square";
    }
}

}  // namespace
}  // namespace Brewline
