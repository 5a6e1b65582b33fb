/*
 * Paints the pictures of the default UI atlas in code. Each drawing function makes a painter of a
 * fixed pixel size, fills shapes over one another, later ones on top, and returns the result as an
 * image. The engine's built-in pictures are copied out of their textures instead. DrawUIPictures
 * gathers them all under their names and adds nine-slice margins, which have to agree with the
 * corner sizes used in the drawing functions.
 */
#include "platform/ui/UIPictures.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/ui/PicturePainter.h"

namespace Platform {
namespace {

using namespace Shapes;

constexpr float kPi = std::numbers::pi_v<float>;

// The engine's own pictures come as textures (rows from the bottom); the atlas packs images.
Image ImageOfBuiltIn(std::string_view name) {
    const auto sprite = Sprites::Find(name);
    assert(sprite && "UIPictures: the engine lacks a built-in picture the atlas expects");
    const Texture& texture = *sprite->texture;
    Image image{texture.Width(), texture.Height(), {}};
    // A pixel takes four values. Rows are copied from the last to the first, which turns the
    // texture's bottom-up order into top-down: a texture two rows high gives row 1, then row 0.
    const auto row = static_cast<std::size_t>(texture.Width()) * 4;
    for (int y = texture.Height() - 1; y >= 0; --y) {
        const auto begin = texture.Pixels().begin() + static_cast<std::ptrdiff_t>(y * row);
        image.rgba.insert(image.rgba.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
    }
    return image;
}

Image Gear() {
    PicturePainter painter(64, 64);
    const glm::vec2 c = painter.Center();
    ShapeDistance gear = Circle(c, 19.0f);
    constexpr int kTeeth = 8;
    // Each tooth reaches from 15 to 27 pixels from the centre (21 give or take 6), so it overlaps
    // the disc of radius 19 and sticks out by 8. The copies are turned by 45 degrees each.
    for (int i = 0; i < kTeeth; ++i) {
        gear = Union(gear, Rotated(RoundedBox(c + glm::vec2(0.0f, 21.0f), {5.0f, 6.0f}, 2.0f), c,
                                   2.0f * kPi * static_cast<float>(i) / kTeeth));
    }
    painter.FillOutlined(Subtract(gear, Circle(c, 8.0f)), ColorFromBytes(225, 230, 240));
    return painter.ToImage();
}

Image Hand() {
    PicturePainter painter(64, 64);
    const ShapeDistance finger = Capsule({30.0f, 30.0f}, {30.0f, 55.0f}, 6.0f);
    const ShapeDistance palm = RoundedBox({35.0f, 21.0f}, {14.0f, 14.0f}, 7.0f);
    const ShapeDistance thumb = Capsule({22.0f, 22.0f}, {12.0f, 33.0f}, 5.0f);
    // The parts overlap and are joined before filling, so the outline follows the whole hand and
    // does not cross it at the joints.
    painter.FillOutlined(Union(Union(finger, palm), thumb), ColorFromBytes(255, 244, 232));
    return painter.ToImage();
}

Image SunRay() {
    PicturePainter painter(128, 128);
    const glm::vec2 c = painter.Center();
    constexpr float kRays = 12.0f;
    painter.Fill(Circle(c, 63.0f), [c](glm::vec2 p) {
        const glm::vec2 d = p - c;
        // The cosine peaks kRays times per turn, and kRays must stay whole for the pattern to meet
        // where atan2 jumps from pi to -pi. Adding 0.2 widens the rays and the factor 1.5 sharpens
        // them: a cosine of 0 gives 0.3, and one of 0.5 gives 1.05, clamped to 1.
        const float ray =
            glm::clamp((std::cos(std::atan2(d.y, d.x) * kRays) + 0.2f) * 1.5f, 0.0f, 1.0f);
        // Fades in a straight line from 1 at the centre to 0 at the circle's edge, so the burst
        // has no visible rim.
        const float fade = glm::clamp(1.0f - glm::length(d) / 63.0f, 0.0f, 1.0f);
        return Color(1.0f, 0.95f, 0.72f, ray * fade);
    });
    return painter.ToImage();
}

Image Panel() {
    PicturePainter painter(64, 64);
    const ShapeDistance body = RoundedBox(painter.Center(), {31.0f, 31.0f}, 20.0f);
    painter.Fill(body, ColorFromBytes(205, 210, 222));
    // Shrinking the body by 4 pixels leaves a rim of that width in the darker colour.
    painter.Fill(Grow(body, -4.0f), Color(1.0f));
    return painter.ToImage();
}

Image Button() {
    PicturePainter painter(64, 64);
    // The darker shape spans y 2 to 58 and the lighter one over it 6 to 62, so 4 pixels of the
    // darker one stay visible as the lower lip.
    painter.Fill(RoundedBox({32.0f, 30.0f}, {31.0f, 28.0f}, 18.0f), ColorFromBytes(165, 165, 178));
    painter.Fill(RoundedBox({32.0f, 34.0f}, {31.0f, 28.0f}, 18.0f), [](glm::vec2 p) {
        return Color(glm::vec3(glm::mix(0.9f, 1.0f, p.y / 64.0f)), 1.0f);
    });
    return painter.ToImage();
}

Image BarBack() {
    PicturePainter painter(64, 32);
    painter.Fill(RoundedBox(painter.Center(), {31.0f, 15.0f}, 15.0f),
                 ColorFromBytes(30, 30, 40, 150));
    return painter.ToImage();
}

Image BarFill() {
    PicturePainter painter(64, 32);
    // The fill spans 3 to 61 by 3 to 29, two pixels inside BarBack's 1 to 63 by 1 to 31. Its upper
    // part is brighter, which gives it a shine.
    painter.Fill(RoundedBox(painter.Center(), {29.0f, 13.0f}, 13.0f),
                 [](glm::vec2 p) { return Color(glm::vec3(p.y > 20.0f ? 1.0f : 0.88f), 1.0f); });
    return painter.ToImage();
}

// White, so that an image's colour tints them (an on-screen stick's base and knob).
Image Disc() {
    PicturePainter painter(128, 128);
    painter.Fill(Circle(painter.Center(), 62.0f), Color(1.0f));
    return painter.ToImage();
}

Image Ring() {
    PicturePainter painter(128, 128);
    const glm::vec2 c = painter.Center();
    painter.Fill(Subtract(Circle(c, 62.0f), Circle(c, 50.0f)), Color(1.0f));
    return painter.ToImage();
}

}  // namespace

std::vector<SpriteAtlas::Picture> DrawUIPictures() {
    std::vector<SpriteAtlas::Picture> pictures;
    // With no border given, the margins stay zero.
    for (const char* builtIn : {"Coin", "Star", "Gem", "Heart", "Lock"}) {
        pictures.push_back({builtIn, ImageOfBuiltIn(builtIn)});
    }
    pictures.push_back({"Gear", Gear()});
    pictures.push_back({"Hand", Hand()});
    pictures.push_back({"SunRay", SunRay()});
    // The margin of 24 must cover the rounded corners, or they would stretch: a panel's corner
    // ends 1 + 20 = 21 pixels in.
    pictures.push_back({"Panel", Panel(), glm::vec4(24.0f)});
    pictures.push_back({"Button", Button(), glm::vec4(24.0f)});
    pictures.push_back({"BarBack", BarBack(), glm::vec4(15.0f)});
    pictures.push_back({"BarFill", BarFill(), glm::vec4(14.0f)});
    pictures.push_back({"Disc", Disc()});
    pictures.push_back({"Ring", Ring()});
    return pictures;
}

}  // namespace Platform
