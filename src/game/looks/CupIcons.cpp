/*
 * Paints the drink icons from distance shapes and serves them by name. CupIcon layers one picture
 * from an index, Name makes its key, and Atlas pairs the two for every kind and keeps the packed
 * result in a function static. Find goes through Atlas, so the first lookup, whatever the name,
 * paints the whole set.
 */
#include "game/looks/CupIcons.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/common.hpp>

#include "game/board/CoffeeType.h"
#include "platform/ui/PicturePainter.h"

namespace Brewline::CupIcons {
namespace {

using Platform::Color;
using Platform::ColorFromBytes;
using Platform::Image;
using Platform::PicturePainter;
using Platform::ShapeDistance;
using namespace Platform::Shapes;

// A paper cup that narrows towards its base, `bottom` to `top` (pixels), `bottomHalf` /
// `topHalf` wide on each side of x = 32.
ShapeDistance CupBody(float bottom, float top, float bottomHalf, float topHalf) {
    // Captured by value because the returned shape outlives the parameters.
    return [=](glm::vec2 p) {
        const float t = glm::clamp((p.y - bottom) / (top - bottom), 0.0f, 1.0f);
        const float slope = (topHalf - bottomHalf) / (top - bottom);
        // Dividing by the root turns the horizontal gap into the distance square to the slanted
        // side. For CupIcon's body the slope is 6 / 39, about 0.154, and the divisor about 1.012.
        const float side = (std::fabs(p.x - 32.0f) - glm::mix(bottomHalf, topHalf, t)) /
                           std::sqrt(1.0f + slope * slope);
        // Negative inside the cup; the largest term wins, so being past one edge is enough to be
        // outside.
        return std::max(side, std::max(bottom - p.y, p.y - top));
    };
}

// The drinks' colours: each icon is told apart by its colour, its top and its sleeve.
constexpr std::array<std::array<std::uint8_t, 3>, kCoffeeTypeCount> kDrinkColors{{
    {{120, 72, 40}},
    {{214, 170, 120}},
    {{70, 40, 25}},
    {{200, 130, 60}},
    {{240, 120, 170}},
    {{245, 235, 220}},
    {{180, 120, 230}},
    {{235, 80, 100}},
    {{90, 55, 35}},
    {{160, 110, 70}},
    {{255, 180, 120}},
    {{190, 150, 110}},
    {{150, 100, 80}},
    {{120, 200, 240}},
    {{250, 230, 90}},
    {{210, 240, 140}},
    {{200, 40, 90}},
}};

Image CupIcon(std::size_t index) {
    PicturePainter painter(64, 64);
    const auto& rgb = kDrinkColors[index];
    const Color drink = ColorFromBytes(rgb[0], rgb[1], rgb[2]);
    const Color sleeve(glm::vec3(drink) * 0.6f, 1.0f);
    const ShapeDistance body = CupBody(5.0f, 44.0f, 13.0f, 19.0f);
    const std::size_t top = index % 3;  // 0 a flat lid, 1 a straw, 2 whipped cream
    // The straw and the cream are painted before the body and the lid, which then cover their
    // lower ends. Index 4 gives 4 % 3 = 1, a straw.
    if (top == 1) {
        painter.FillOutlined(Capsule({34.0f, 44.0f}, {42.0f, 61.0f}, 2.5f),
                             ColorFromBytes(240, 70, 70), 2.0f);
    }
    if (top == 2) {
        painter.FillOutlined(Circle({32.0f, 47.0f}, 13.0f), Color(1.0f));
    }
    painter.FillOutlined(body, drink);
    // Cutting the band with the body makes its ends follow the slanted sides.
    painter.Fill(Intersect(body, RoundedBox({32.0f, 24.0f}, {40.0f, 7.0f}, 0.0f)), sleeve);
    painter.FillOutlined(
        RoundedBox({32.0f, 46.0f}, {21.0f, 3.5f}, 2.5f),
        top == 0 ? ColorFromBytes(250, 250, 250) : ColorFromBytes(230, 240, 250, 220));
    return painter.ToImage();
}

}  // namespace

std::string Name(std::size_t index) {
    // With NDEBUG this check is gone, and a larger index yields a name that Atlas never adds.
    assert(index < kCoffeeTypeCount && "CupIcons::Name: one icon per kind, 0..16");
    return "Cup" + std::to_string(index);
}

const Platform::SpriteAtlas& Atlas() {
    static const Platform::SpriteAtlas atlas(
        "Cup icons",
        [] {
            std::vector<Platform::SpriteAtlas::Picture> pictures;
            for (std::size_t i = 0; i < kCoffeeTypeCount; ++i) {
                pictures.push_back({Name(i), CupIcon(i)});
            }
            return pictures;
        }(),
        512);
    return atlas;
}

std::shared_ptr<const Platform::Sprite> Find(std::string_view name) {
    return Atlas().Find(name);
}

}  // namespace Brewline::CupIcons
