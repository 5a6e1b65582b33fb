#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Color.h"

namespace Platform {

/// Pixels in memory: 8-bit RGBA, rows from the top of the picture down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// The colour of pixel (x, y), y counted from the top row; asserts inside the picture.
    [[nodiscard]] Color PixelAt(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
};

/// Reads a PNG (or any format stb_image knows) into RGBA. On failure returns an empty image and
/// sets `error` to a message naming the file.
[[nodiscard]] Image LoadImageFile(const std::filesystem::path& path, std::string& error);

/// Writes `image` as PNG; false with `error` naming the file when it cannot be written.
bool SavePng(const Image& image, const std::filesystem::path& path, std::string& error);

}  // namespace Platform
