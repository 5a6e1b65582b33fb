#pragma once

#include "platform/base/Color.h"

namespace Trellis::Extension {

/// Changes to the caller's colour. Hue, saturation and value are the hexcone model's, each in
/// [0, 1] (hue 0 and 1 are red). The HSV setters convert back without clamping r, g, b and
/// leave the colour opaque (alpha 1) whatever its alpha was.
class ColorExtensions {
public:
    ColorExtensions() = delete;

    static void SetAlpha(Platform::Color& target, float a) { target.a = a; }
    static void SetHue(Platform::Color& target, float H);
    static void SetSaturation(Platform::Color& target, float S);
    static void SetValue(Platform::Color& target, float V);
};

}  // namespace Trellis::Extension
