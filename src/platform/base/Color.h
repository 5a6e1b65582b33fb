#pragma once

namespace Platform {

/// A linear RGBA colour, each channel nominally in [0, 1] (values outside are kept, e.g. for HDR
/// tints). Content files write it as [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

}  // namespace Platform
