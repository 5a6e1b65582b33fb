/*
 * Builds a picture in memory by blending layers onto one buffer of premultiplied colours with rows
 * from the bottom up. Shapes arrive as signed distance functions, which Fill turns into coverage
 * at each pixel centre; the Shapes functions make such distances and wrap one in another. Write
 * covers pixels from a font's glyph atlas instead, using the same blend. The order of calls is the
 * order of layers, and ToImage copies the result out without changing the buffer, so painting may
 * go on afterwards.
 */
#include "platform/ui/PicturePainter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/Texture.h"
#include "platform/render/text/Font.h"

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
    // The lambda may hold the colour by reference because Fill has finished with it before it
    // returns.
    Fill(shape, [&color](glm::vec2) { return color; });
}

// Coverage from the distance at the pixel's centre is a one-pixel ramp: cheap, and smooth
// enough for pictures drawn at about the size they are shown.
void PicturePainter::Fill(const ShapeDistance& shape,
                          const std::function<Color(glm::vec2)>& shade) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Full coverage starts half a pixel inside the edge and ends half a pixel outside:
            // distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. A shape whose function is not in
            // pixels would get an edge of another width.
            const float coverage = std::clamp(0.5f - shape(centre), 0.0f, 1.0f);
            if (coverage <= 0.0f) {
                continue;
            }
            const Color c = shade(centre);
            const float alpha = c.a * coverage;
            Color& under = _premultiplied[static_cast<std::size_t>(y) * _width + x];
            // Source-over on premultiplied colours: white at coverage 0.5 over a clear pixel
            // stores 0.5 in all four channels, and ToImage divides that back to white at alpha
            // 0.5.
            under = Color(glm::vec3(c) * alpha, alpha) + under * (1.0f - alpha);
        }
    }
}

// The dark layer is the whole grown shape, not a ring, so it must go first; the face then covers
// its middle. A translucent face lets the dark colour show through.
void PicturePainter::FillOutlined(const ShapeDistance& shape, const Color& face, float outline) {
    Fill(Shapes::Grow(shape, outline), ColorFromBytes(50, 45, 60));
    Fill(shape, face);
}

namespace {

// Glyphs are rasterised larger than a chart's labels: a few samples a pixel keep them smooth.
constexpr int kSamplesPerAxis = 3;

float AtlasCoverage(const Texture& atlas, glm::vec2 uv) {
    // The clamp matters at uv 1, which would otherwise index one past the last column or row.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(atlas.Width())), 0,
                             atlas.Width() - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(atlas.Height())), 0,
                             atlas.Height() - 1);
    return static_cast<float>(atlas.Pixels()[static_cast<std::size_t>(y) * atlas.Width() + x]) /
           255.0f;
}

// The glyph's coverage of one pixel: the mean of a grid of samples inside it.
float GlyphCoverage(const TextQuad& quad, const Texture& atlas, glm::vec2 pixel) {
    const glm::vec2 size = quad.max - quad.min;
    float sum = 0.0f;
    for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
            // Samples sit at 1/6, 1/2 and 5/6 of the pixel along each axis.
            const glm::vec2 at = pixel + (glm::vec2(sx, sy) + 0.5f) / float(kSamplesPerAxis);
            const glm::vec2 f = (at - quad.min) / size;
            // A sample outside the quad adds nothing but still counts in the divisor, which fades
            // the glyph's border. A quad starting 0.4 into a pixel misses the first sample column,
            // so at most 6/9 of that pixel is covered.
            if (f.x < 0.0f || f.y < 0.0f || f.x > 1.0f || f.y > 1.0f) {
                continue;
            }
            // The uv vector holds the texture coordinates of the quad's min corner in x, y and of
            // its max corner in z, w.
            sum += AtlasCoverage(atlas, {quad.uv.x + f.x * (quad.uv.z - quad.uv.x),
                                         quad.uv.y + f.y * (quad.uv.w - quad.uv.y)});
        }
    }
    return sum / float(kSamplesPerAxis * kSamplesPerAxis);
}

}  // namespace

void PicturePainter::Write(std::string_view text, glm::vec2 origin, const TextStyle& style,
                           Font& font) {
    TextLayout layout;
    LayOutText(text, style, &font, layout);
    const Texture& atlas = *font.Atlas();
    assert(atlas.PixelFormat() == Texture::Format::Alpha8 && "PicturePainter: a glyph atlas");
    for (TextQuad quad : layout.quads) {
        // Only quads cut from this font's atlas can be sampled here, since AtlasCoverage reads one
        // byte a pixel from it.
        if (quad.sprite >= 0 || quad.texture != &atlas) {
            continue;
        }
        quad.min += origin;
        quad.max += origin;
        // Rounding outwards visits each pixel the quad touches: 2.3 to 5.1 covers pixels 2 to 5.
        // Clipping to the picture keeps the index in range and leaves an empty loop for a quad
        // wholly outside.
        const int x0 = std::max(0, static_cast<int>(std::floor(quad.min.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(quad.min.y)));
        const int x1 = std::min(_width, static_cast<int>(std::ceil(quad.max.x)));
        const int y1 = std::min(_height, static_cast<int>(std::ceil(quad.max.y)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float alpha =
                    quad.color.a * GlyphCoverage(quad, atlas, glm::vec2(float(x), float(y)));
                Color& under = _premultiplied[static_cast<std::size_t>(y) * _width + x];
                under = Color(glm::vec3(quad.color) * alpha, alpha) + under * (1.0f - alpha);
            }
        }
    }
}

Image PicturePainter::ToImage() const {
    Image image{_width, _height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(_width * _height) * 4)};
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Color p = _premultiplied[static_cast<std::size_t>(y) * _width + x];
            // A clear pixel has no colour to recover, and dividing by its alpha would divide by
            // zero.
            const Color straight = p.a > 0.0f ? Color(glm::vec3(p) / p.a, p.a) : Color(0.0f);
            // The buffer's row 0 is the bottom one, so it lands in the image's last row.
            image.SetPixel(x, _height - 1 - y, glm::clamp(straight, 0.0f, 1.0f));
        }
    }
    return image;
}

namespace Shapes {

ShapeDistance Circle(glm::vec2 center, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

// Here q is measured from the corner of the box shrunk by the radius. With half size (10, 6) and
// radius 2, a point 13 to the right of the centre gives q = (5, -4) and distance 5 - 2 = 3; the
// centre gives -4 - 2 = -6.
ShapeDistance RoundedBox(glm::vec2 center, glm::vec2 halfSize, float radius) {
    return [=](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - center) - halfSize + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
               radius;
    };
}

// Projects the point onto the segment and clamps to its ends, which makes them round. The ends
// must differ, as the projection divides by the squared length.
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

// Negating a distance swaps inside and outside, so this is the overlap of a with everything
// outside b.
ShapeDistance Subtract(ShapeDistance a, ShapeDistance b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

ShapeDistance Intersect(ShapeDistance a, ShapeDistance b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

ShapeDistance Grow(ShapeDistance shape, float amount) {
    return [shape = std::move(shape), amount](glm::vec2 p) { return shape(p) - amount; };
}

// Turns the query point back by the angle instead of turning the shape. At 90 degrees the point
// one above the centre asks the shape about the point one to the right. Sine and cosine are taken
// once, as the result runs per pixel.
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
