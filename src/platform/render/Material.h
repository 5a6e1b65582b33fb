#pragma once

#include <memory>
#include <string>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace Platform {

/// How a surface looks: a colour (alpha below 1 makes it see-through), an optional texture that
/// the colour tints, and whether light shades it. Materials are plain values; content names them
/// and a renderer keeps its own copy.
struct Material {
    std::string name = "Default";
    Color color{1.0f};
    /// May be null: the colour alone.
    std::shared_ptr<const Texture> texture{};
    /// Unlit surfaces show their colour as is (backgrounds, sprites, effects).
    bool unlit = false;
    /// Forces the transparent queue (sorted back to front, no depth writes) even at alpha 1,
    /// for textures with see-through pixels.
    bool transparent = false;

    [[nodiscard]] bool IsTransparent() const { return transparent || color.a < 1.0f; }
};

}  // namespace Platform
