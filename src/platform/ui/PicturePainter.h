#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "platform/render/text/TextLayout.h"

namespace Platform {

class Font;

/// A shape as a signed distance in pixels: negative inside, zero on the edge, positive outside.
using ShapeDistance = std::function<float(glm::vec2 pixel)>;

/// Paints a small picture in layers of shapes, each smoothed over one pixel at its edge, one
/// over the other (later layers cover earlier ones). Points are in pixels from the picture's
/// bottom-left corner, y up.
class PicturePainter {
public:
    PicturePainter(int width, int height);

    [[nodiscard]] glm::vec2 Size() const { return _size; }
    [[nodiscard]] glm::vec2 Center() const { return _size * 0.5f; }

    void Fill(const ShapeDistance& shape, const Color& color);
    /// As Fill, coloured per pixel (gradients, shading).
    void Fill(const ShapeDistance& shape, const std::function<Color(glm::vec2)>& shade);
    /// As Fill, inside a dark edge `outline` pixels wide, so that an icon with a light face
    /// stays readable on any background.
    void FillOutlined(const ShapeDistance& shape, const Color& face, float outline = 2.5f);
    /// Paints `text` laid out with `style` (size in pixels, placed by its alignment about
    /// `origin`) in the style's colour, from `font`'s glyph atlas. Inline sprites are left out.
    void Write(std::string_view text, glm::vec2 origin, const TextStyle& style, Font& font);

    /// The picture, rows from the top down (straight, not premultiplied, alpha).
    [[nodiscard]] Image ToImage() const;

private:
    glm::vec2 _size;
    int _width;
    int _height;
    std::vector<Color> _premultiplied;  // rows from the bottom up
};

/// Signed distances of the shapes the UI pictures are made of (pixels).
namespace Shapes {
[[nodiscard]] ShapeDistance Circle(glm::vec2 center, float radius);
/// A box of half size `halfSize` with corners rounded by `radius`.
[[nodiscard]] ShapeDistance RoundedBox(glm::vec2 center, glm::vec2 halfSize, float radius);
/// A stroke from `a` to `b`, `radius` thick on each side, with round ends.
[[nodiscard]] ShapeDistance Capsule(glm::vec2 a, glm::vec2 b, float radius);
[[nodiscard]] ShapeDistance Union(ShapeDistance a, ShapeDistance b);
/// `a` with `b` cut out of it.
[[nodiscard]] ShapeDistance Subtract(ShapeDistance a, ShapeDistance b);
[[nodiscard]] ShapeDistance Intersect(ShapeDistance a, ShapeDistance b);
/// The shape grown by `amount` pixels (shrunk when negative): outlines.
[[nodiscard]] ShapeDistance Grow(ShapeDistance shape, float amount);
/// The shape turned by `radians` (counter-clockwise) about `center`.
[[nodiscard]] ShapeDistance Rotated(ShapeDistance shape, glm::vec2 center, float radians);
}  // namespace Shapes

}  // namespace Platform
