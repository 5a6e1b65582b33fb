#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace Platform {

/// Pixels the renderer can sample. A texture is an asset shared through shared_ptr; the GPU copy
/// is made on first use and refreshed when Version() changes (the glyph atlas grows so).
class Texture {
public:
    enum class Format : std::uint8_t {
        Rgba8,   // 4 bytes a pixel
        Alpha8,  // 1 byte a pixel, sampled as white with that alpha (glyphs)
    };

    Texture(std::string name, int width, int height, Format format);
    /// An RGBA texture holding `image` (its top row ends up at v = 1, so uv (0, 0) is the
    /// picture's bottom left).
    Texture(std::string name, const Image& image);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] Format PixelFormat() const { return _format; }
    /// Rows in the order they are uploaded: row 0 is sampled at v = 0.
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// Writable pixels; call MarkChanged() after editing so the GPU copy is refreshed.
    [[nodiscard]] std::vector<std::uint8_t>& MutablePixels() { return _pixels; }
    void MarkChanged() { ++_version; }

    /// Unique for the process; the GPU cache key.
    [[nodiscard]] std::uint64_t Id() const { return _id; }
    [[nodiscard]] std::uint64_t Version() const { return _version; }

    /// A 1x1 opaque white texture (untextured quads sample it).
    static const std::shared_ptr<const Texture>& White();

private:
    std::string _name;
    int _width;
    int _height;
    Format _format;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace Platform
