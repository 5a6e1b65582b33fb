#include "platform/ui/SlicedFilledImage.h"

#include <algorithm>
#include <array>

namespace Platform {
namespace {

// Grid lines of a nine-slice along one axis: positions and texture coordinates.
struct SliceAxis {
    std::array<float, 4> position;
    std::array<float, 4> uv;
};

// `low` / `high` are the border widths in pixels at the axis's start and end.
SliceAxis Slice(float min, float max, float uvMin, float uvMax, float low, float high,
                float pixels) {
    const float length = max - min;
    // Borders wider than the rectangle shrink together, so the picture never turns inside out.
    const float shrink = low + high > length && low + high > 0.0f ? length / (low + high) : 1.0f;
    const float uvPerPixel = pixels > 0.0f ? (uvMax - uvMin) / pixels : 0.0f;
    return {{min, min + low * shrink, max - high * shrink, max},
            {uvMin, uvMin + low * uvPerPixel, uvMax - high * uvPerPixel, uvMax}};
}

// Cuts the cell [a, b] (texture [ua, ub]) to the visible span [from, to].
bool Clip(float& a, float& b, float& ua, float& ub, float from, float to) {
    const float lo = std::max(a, from);
    const float hi = std::min(b, to);
    if (hi <= lo) {
        return false;
    }
    const auto uvAt = [&](float x) { return b > a ? ua + (ub - ua) * (x - a) / (b - a) : ua; };
    const float newUa = uvAt(lo);
    const float newUb = uvAt(hi);
    a = lo;
    b = hi;
    ua = newUa;
    ub = newUb;
    return true;
}

// The first `fill` of `area` along `direction`.
UIRect FilledPart(UIRect area, float fill, SlicedFilledImage::FillDirection direction) {
    using enum SlicedFilledImage::FillDirection;
    const int axis = direction == Right || direction == Left ? 0 : 1;
    const float length = area.Size()[axis] * fill;
    if (direction == Right || direction == Up) {
        area.max[axis] = area.min[axis] + length;
    } else {
        area.min[axis] = area.max[axis] - length;
    }
    return area;
}

}  // namespace

void SlicedFilledImage::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void SlicedFilledImage::Populate(UIMeshBuilder& mesh) const {
    if (_fillAmount <= 0.0f) {
        return;
    }
    const UIRect area = Rect().LocalRect();
    const UIRect uv = SpriteUV();
    const glm::vec2 pixels = SpritePixelSize();
    const glm::vec4 border = GetSprite() ? GetSprite()->border : glm::vec4(0.0f);
    const SliceAxis x =
        Slice(area.min.x, area.max.x, uv.min.x, uv.max.x, border.x, border.z, pixels.x);
    const SliceAxis y =
        Slice(area.min.y, area.max.y, uv.min.y, uv.max.y, border.y, border.w, pixels.y);

    const UIRect visible = FilledPart(area, _fillAmount, _direction);

    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            UIRect cell{{x.position[column], y.position[row]},
                        {x.position[column + 1], y.position[row + 1]}};
            UIRect cellUV{{x.uv[column], y.uv[row]}, {x.uv[column + 1], y.uv[row + 1]}};
            if (Clip(cell.min.x, cell.max.x, cellUV.min.x, cellUV.max.x, visible.min.x,
                     visible.max.x) &&
                Clip(cell.min.y, cell.max.y, cellUV.min.y, cellUV.max.y, visible.min.y,
                     visible.max.y)) {
                mesh.AddQuad(cell, cellUV, SpriteTexture());
            }
        }
    }
}

}  // namespace Platform
