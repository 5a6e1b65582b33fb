/*
 * Paints the built-in pictures in code and serves them by name. Each picture is a function from a
 * point to a colour; Paint samples it into an image and MakeSprite wraps that in a texture. The
 * table is built once, on the first lookup, and Sprites::Find and SpriteSet::Default hand out
 * shared pointers to its entries.
 */
#include "platform/render/Sprite.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Color.h"

namespace Platform {
namespace {

constexpr int kPictureSize = 64;
constexpr int kSamples = 3;  // per axis, for smooth edges

using Shader = std::function<Color(glm::vec2)>;  // point in [-1, 1]^2, y up -> colour

Image Paint(const Shader& shader) {
    Image image{kPictureSize, kPictureSize,
                std::vector<std::uint8_t>(std::size_t{kPictureSize} * kPictureSize * 4)};
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            Color sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 3 x 3 grid inside the pixel: the first one
                    // of pixel 0 has x = -0.995. The y axis is flipped because row 0 is the top of
                    // the picture.
                    const glm::vec2 p((x + (sx + 0.5f) / kSamples) / kPictureSize * 2.0f - 1.0f,
                                      1.0f - (y + (sy + 0.5f) / kSamples) / kPictureSize * 2.0f);
                    const Color c = shader(p);
                    sum +=
                        glm::vec4(glm::vec3(c) * c.a, c.a);  // premultiplied, so edges stay clean
                }
            }
            sum /= static_cast<float>(kSamples * kSamples);
            // Dividing by alpha undoes the premultiplication. If 3 of 9 samples are opaque gold,
            // the pixel is full gold at alpha 0.33, not a darkened gold. A fully clear pixel skips
            // the division by zero.
            image.SetPixel(x, y, sum.a > 0.0f ? Color(glm::vec3(sum) / sum.a, sum.a) : Color(0.0f));
        }
    }
    return image;
}

constexpr Color kClear(0.0f);

Color Coin(glm::vec2 p) {
    const float r = glm::length(p);
    if (r > 0.92f) {
        return kClear;
    }
    if (r > 0.78f) {
        return ColorFromBytes(214, 150, 20);
    }
    return std::fabs(p.x) < 0.12f && std::fabs(p.y) < 0.45f ? ColorFromBytes(214, 150, 20)
                                                            : ColorFromBytes(255, 205, 50);
}

Color Star(glm::vec2 p) {
    const float angle = std::atan2(p.x, p.y);  // 0 at the top point
    const float sector = 2.0f * std::numbers::pi_v<float> / 5.0f;
    // Folds the angle into the offset from the nearest of five tips, from -36 to 36 degrees. At 80
    // degrees the offset is 8, which puts the edge at about 0.83, between 0.95 at a tip and 0.42
    // in a notch.
    const float a = std::fmod(std::fabs(angle) + sector * 0.5f, sector) - sector * 0.5f;
    const float edge = 0.42f + (0.95f - 0.42f) * (1.0f - std::fabs(a) / (sector * 0.5f));
    return glm::length(p) < edge ? ColorFromBytes(255, 215, 60) : kClear;
}

Color Gem(glm::vec2 p) {
    // A crown (trapezoid) over a pavilion (triangle down to the tip).
    const bool crown = p.y >= 0.25f && p.y < 0.65f && std::fabs(p.x) < 0.85f - (p.y - 0.25f) * 0.8f;
    // At y = 0.25 the half-width is 0.851, meeting the crown's 0.85. It shrinks to 0 at y = -0.9,
    // and below that it is negative, so nothing passes.
    const bool pavilion = p.y < 0.25f && std::fabs(p.x) < (p.y + 0.9f) * 0.74f;
    const bool inside = crown || pavilion;
    if (!inside) {
        return kClear;
    }
    return p.y > 0.25f ? ColorFromBytes(150, 230, 255) : ColorFromBytes(60, 160, 240);
}

Color Heart(glm::vec2 p) {
    const float x = p.x * 1.15f;
    // Scale and shift fit the curve into the square: its lower tip at y = -1 comes from p.y = -1,
    // as -1.15 + 0.15 = -1.
    const float y = p.y * 1.15f + 0.15f;
    const float f = std::pow(x * x + y * y - 1.0f, 3.0f) - x * x * y * y * y;
    return f < 0.0f ? ColorFromBytes(235, 60, 80) : kClear;
}

Color Lock(glm::vec2 p) {
    const bool body = std::fabs(p.x) < 0.62f && p.y > -0.85f && p.y < 0.1f;
    const float ring = glm::length(p - glm::vec2(0.0f, 0.1f));
    // Only the upper half of the ring, which is centred on the body's top edge.
    const bool shackle = p.y > 0.1f && ring < 0.48f && ring > 0.3f;
    const bool keyhole = glm::length(p - glm::vec2(0.0f, -0.3f)) < 0.12f;
    if (keyhole) {
        return ColorFromBytes(60, 60, 70);
    }
    return body || shackle ? ColorFromBytes(170, 175, 190) : kClear;
}

Color Emoji(glm::vec2 p, bool happy) {
    if (glm::length(p) > 0.92f) {
        return kClear;
    }
    const Color ink = ColorFromBytes(90, 50, 20);
    // Taking the absolute x mirrors one eye to both sides.
    if (glm::length(glm::vec2(std::fabs(p.x), p.y) - glm::vec2(0.32f, 0.25f)) < 0.12f) {
        return ink;
    }
    const glm::vec2 mouthCentre(0.0f, happy ? 0.05f : -0.65f);
    const float mouth = glm::length(p - mouthCentre);
    // Both mouths are slices of the same ring. The smile keeps its bottom, down to y = -0.45; the
    // frown keeps its top, up to y = -0.15.
    const bool onArc = mouth > 0.38f && mouth < 0.5f && (happy ? p.y < -0.15f : p.y > -0.35f);
    return onArc ? ink : ColorFromBytes(255, 210, 60);
}

// Alpha falls as (1 - r) squared, so r = 0.5 gives 0.25. Without the clamp the square would rise
// again in the corners, where r exceeds 1.
Color SoftSpot(glm::vec2 p) {
    const float r = glm::length(p);
    return {1.0f, 1.0f, 1.0f, std::clamp(1.0f - r, 0.0f, 1.0f) * std::clamp(1.0f - r, 0.0f, 1.0f)};
}

std::shared_ptr<const Sprite> MakeSprite(std::string name, const Shader& shader) {
    auto texture = std::make_shared<const Texture>(name, Paint(shader));
    return std::make_shared<const Sprite>(Sprite{std::move(name), std::move(texture)});
}

// The keys are views of string literals, which outlive the map. "Square" uses the shared white
// texture instead of a painted one.
const std::map<std::string_view, std::shared_ptr<const Sprite>>& BuiltIns() {
    static const auto sprites = [] {
        std::map<std::string_view, std::shared_ptr<const Sprite>> all;
        all["Coin"] = MakeSprite("Coin", Coin);
        all["Star"] = MakeSprite("Star", Star);
        all["Gem"] = MakeSprite("Gem", Gem);
        all["Heart"] = MakeSprite("Heart", Heart);
        all["Lock"] = MakeSprite("Lock", Lock);
        all["SadEmoji"] = MakeSprite("SadEmoji", [](glm::vec2 p) { return Emoji(p, false); });
        all["HappyEmoji"] = MakeSprite("HappyEmoji", [](glm::vec2 p) { return Emoji(p, true); });
        all["Circle"] = MakeSprite("Circle", SoftSpot);
        all["Square"] = std::make_shared<const Sprite>(
            Sprite{"Square", Texture::White(), {0, 0, 1, 1}, {1, 1}});
        return all;
    }();
    return sprites;
}

}  // namespace

// The position in this list is the number used in text, so reordering it changes existing labels.
const SpriteSet& SpriteSet::Default() {
    static const SpriteSet set({Sprites::Find("Coin"), Sprites::Find("Star"), Sprites::Find("Gem"),
                                Sprites::Find("Heart")});
    return set;
}

namespace Sprites {

std::shared_ptr<const Sprite> Find(std::string_view name) {
    const auto& all = BuiltIns();
    const auto it = all.find(name);
    return it == all.end() ? nullptr : it->second;
}

}  // namespace Sprites
}  // namespace Platform
