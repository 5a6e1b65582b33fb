/*
 * Changes one of hue, saturation or value by converting the colour to HSV, replacing that
 * component and converting back. The three setters differ only in the index they pass to
 * SetChannel, which overwrites the caller's colour in place.
 */
#include "toolkit/ColorExtensions.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace Trellis::Extension {
namespace {

glm::vec3 ToHsv(const Platform::Color& c) {
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    const float span = high - low;
    float hue = 0.0f;
    // Grey has no span, so hue stays 0 and the division is skipped.
    if (span > 0.0f) {
        if (high == c.r) {
            hue = (c.g - c.b) / span;
        } else if (high == c.g) {
            hue = 2.0f + (c.b - c.r) / span;
        } else {
            hue = 4.0f + (c.r - c.g) / span;
        }
        hue /= 6.0f;
        // Reds with more blue than green land below 0: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
        if (hue < 0.0f) {
            hue += 1.0f;
        }
    }
    return {hue, high > 0.0f ? span / high : 0.0f, high};
}

Platform::Color FromHsv(const glm::vec3& hsv) {
    const float h = hsv.x * 6.0f;
    const float v = hsv.z;
    const float sector = std::floor(h);
    const float f = h - sector;
    const float p = v * (1.0f - hsv.y);
    const float q = v * (1.0f - hsv.y * f);
    const float t = v * (1.0f - hsv.y * (1.0f - f));
    // A hue of 1 gives sector 6, which wraps to 0 and so matches hue 0.
    switch (static_cast<int>(sector) % 6 + (sector < 0.0f ? 6 : 0)) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void SetChannel(Platform::Color& target, int channel, float value) {
    glm::vec3 hsv = ToHsv(target);
    hsv[channel] = value;
    // FromHsv sets alpha to 1, whatever target held before.
    target = FromHsv(hsv);
}

}  // namespace

void ColorExtensions::SetHue(Platform::Color& target, float H) {
    SetChannel(target, 0, H);
}
void ColorExtensions::SetSaturation(Platform::Color& target, float S) {
    SetChannel(target, 1, S);
}
void ColorExtensions::SetValue(Platform::Color& target, float V) {
    SetChannel(target, 2, V);
}

}  // namespace Trellis::Extension
