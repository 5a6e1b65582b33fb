#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace Platform {

/// A colour as linear red, green, blue and alpha, each nominally 0..1 (alpha 1 is opaque; values
/// outside are kept, e.g. for HDR tints). A plain glm vector so tweens and arithmetic work on it
/// directly (.r .g .b .a name the channels). Content files write it as [r, g, b, a] or "#RRGGBB"
/// / "#RRGGBBAA".
using Color = glm::vec4;

/// The colour of 0..255 channel values (designer colours are often written so).
[[nodiscard]] constexpr Color ColorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                             std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace Platform
