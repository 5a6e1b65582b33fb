#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace Platform {

/// A picture: a rectangle of a texture and its size in world units (a sprite renderer draws it
/// at that size; text draws it one line high keeping its aspect).
struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture{};
    /// The texture rectangle as (u0, v0, u1, v1), v0 at the bottom of the picture.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2 size{1.0f, 1.0f};
    /// Nine-slice margins (left, bottom, right, top) in pixels of the picture: a sliced UI image
    /// keeps them at their size and stretches the middle. Zero: not sliceable.
    glm::vec4 border{0.0f};

    [[nodiscard]] float Aspect() const { return size.y > 0.0f ? size.x / size.y : 1.0f; }
};

/// The pictures that rich text draws inline with `<sprite=N>`, by index.
class SpriteSet {
public:
    SpriteSet() = default;
    explicit SpriteSet(std::vector<std::shared_ptr<const Sprite>> sprites)
        : _sprites(std::move(sprites)) {}

    [[nodiscard]] std::size_t Count() const { return _sprites.size(); }
    /// The sprite at `index`, or null when there is none.
    [[nodiscard]] const Sprite* At(std::size_t index) const {
        return index < _sprites.size() ? _sprites[index].get() : nullptr;
    }

    /// The labels' set: 0 the coin, 1 a star, 2 the premium gem, 3 a heart.
    static const SpriteSet& Default();

private:
    std::vector<std::shared_ptr<const Sprite>> _sprites;
};

/// The pictures built into the engine, drawn in code: "Coin", "Star", "Gem", "Heart", "Lock",
/// "SadEmoji", "HappyEmoji", "Circle" (a soft round spot for particles), "Square" (white).
/// Null for an unknown name.
namespace Sprites {
[[nodiscard]] std::shared_ptr<const Sprite> Find(std::string_view name);
}

}  // namespace Platform
