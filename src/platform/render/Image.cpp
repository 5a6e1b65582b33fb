/*
 * Moves pictures between image files and 8-bit RGBA bytes, and converts single pixels between
 * those bytes and colours. Loading reads the whole file, then decodes it from memory. Loading and
 * saving set the caller's error string only on failure, while pixel access checks its bounds by
 * assert alone.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/base/FileRead.h"

namespace Platform {
namespace {

// A 4096×4096 RGBA picture with room for its container; larger files are not pictures we draw.
constexpr FileKind kImageFile{.name = "image", .maxBytes = 80u << 20};

std::uint8_t ToByte(float channel) {
    // Clamping first keeps the result within a byte; rounding to nearest turns 0.5 into 127.5 and
    // then 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color Image::PixelAt(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height && "Image::PixelAt outside the picture");
    // Widening y first keeps the product from overflowing int; at width 10, pixel (3, 2) starts at
    // byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return ColorFromBytes(p[0], p[1], p[2], p[3]);
}

void Image::SetPixel(int x, int y, const Color& color) {
    assert(x >= 0 && y >= 0 && x < width && y < height && "Image::SetPixel outside the picture");
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    for (int c = 0; c < 4; ++c) {
        p[c] = ToByte(color[c]);
    }
}

Image LoadImageFile(const std::filesystem::path& path, std::string& error) {
    const FileReadResult file = ReadRegularFile(path, kImageFile);
    if (!file.IsRead()) {
        error = file.error;
        return {};
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb deliver four channels whatever the file holds, which the copied size
    // below relies on.
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.bytes.data()),
                              static_cast<int>(file.bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = "cannot read image " + path.string() + ": " + stbi_failure_reason();
        return {};
    }
    Image image{w, h, {}};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

bool SavePng(const Image& image, const std::filesystem::path& path, std::string& error) {
    if (image.IsEmpty()) {
        error = "cannot write " + path.string() + ": the image is empty";
        return false;
    }
    // This flag is global to stb, so it is set before each write to keep the top row first.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace Platform
