/*
 * Fills a texture's bytes on the CPU side, either with zeros or with an image's rows in reverse
 * order, and stamps the result with an id from a process-wide counter.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace Platform {
namespace {

std::uint64_t NextTextureId() {
    // Atomic, so textures built on different threads still get different ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Texture::Texture(std::string name, int width, int height, Format format)
    : _name(std::move(name)),
      _width(width),
      _height(height),
      _format(format),
      _pixels(static_cast<std::size_t>(width) * height * (format == Format::Rgba8 ? 4 : 1), 0),
      _id(NextTextureId()) {}

Texture::Texture(std::string name, const Image& image)
    : _name(std::move(name)),
      _width(image.width),
      _height(image.height),
      _format(Format::Rgba8),
      _id(NextTextureId()) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    _pixels.reserve(image.rgba.size());
    // Walks the image from its last row to its first: with height 3, rows 2, 1, 0 are appended, so
    // the picture's bottom becomes row 0.
    for (int y = image.height - 1; y >= 0; --y) {
        const auto begin = image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row);
        _pixels.insert(_pixels.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
    }
}

const std::shared_ptr<const Texture>& Texture::White() {
    // Built once, on the first call.
    static const std::shared_ptr<const Texture> white = [] {
        Image pixel{1, 1, {255, 255, 255, 255}};
        return std::make_shared<const Texture>("White", pixel);
    }();
    return white;
}

}  // namespace Platform
