#include "platform/ui/PicturePainter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

namespace Platform {

PicturePainter::PicturePainter(int width, int height)
    : _size(static_cast<float>(width), static_cast<float>(height)),
      _width(width),
      _height(height),
      _premultiplied(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                     Color(0.0f)) {
    assert(width > 0 && height > 0 && "PicturePainter: give the picture a positive size");
}

void PicturePainter::Fill(const ShapeDistance& shape, const Color& color) {
    Fill(shape, [&color](glm::vec2) { return color; });
}

// Coverage from the distance at the pixel's centre is a one-pixel ramp: cheap, and smooth
// enough for pictures drawn at about the size they are shown.
void PicturePainter::Fill(const ShapeDistance& shape,
                          const std::function<Color(glm::vec2)>& shade) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float coverage = std::clamp(0.5f - shape(centre), 0.0f, 1.0f);
            if (coverage <= 0.0f) {
                continue;
            }
            const Color c = shade(centre);
            const float alpha = c.a * coverage;
            Color& under = _premultiplied[static_cast<std::size_t>(y) * _width + x];
            under = Color(glm::vec3(c) * alpha, alpha) + under * (1.0f - alpha);
        }
    }
}

void PicturePainter::FillOutlined(const ShapeDistance& shape, const Color& face, float outline) {
    Fill(Shapes::Grow(shape, outline), ColorFromBytes(50, 45, 60));
    Fill(shape, face);
}

Image PicturePainter::ToImage() const {
    Image image{_width, _height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(_width * _height) * 4)};
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Color p = _premultiplied[static_cast<std::size_t>(y) * _width + x];
            const Color straight = p.a > 0.0f ? Color(glm::vec3(p) / p.a, p.a) : Color(0.0f);
            image.SetPixel(x, _height - 1 - y, glm::clamp(straight, 0.0f, 1.0f));
        }
    }
    return image;
}

namespace Shapes {

ShapeDistance Circle(glm::vec2 center, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

ShapeDistance RoundedBox(glm::vec2 center, glm::vec2 halfSize, float radius) {
    return [=](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - center) - halfSize + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
               radius;
    };
}

ShapeDistance Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return [=](glm::vec2 p) {
        const glm::vec2 ab = b - a;
        const float along = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - a - ab * along) - radius;
    };
}

ShapeDistance Union(ShapeDistance a, ShapeDistance b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

ShapeDistance Subtract(ShapeDistance a, ShapeDistance b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

ShapeDistance Intersect(ShapeDistance a, ShapeDistance b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

ShapeDistance Grow(ShapeDistance shape, float amount) {
    return [shape = std::move(shape), amount](glm::vec2 p) { return shape(p) - amount; };
}

ShapeDistance Rotated(ShapeDistance shape, glm::vec2 center, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return [shape = std::move(shape), center, c, s](glm::vec2 p) {
        const glm::vec2 d = p - center;
        return shape(center + glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y));
    };
}

}  // namespace Shapes
}  // namespace Platform
