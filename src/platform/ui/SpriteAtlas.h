#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Sprite.h"

namespace Platform {

/// The UI's pictures, packed into one texture so a screen of them draws in few batches.
///
/// The default atlas is drawn in code the first time it is asked for (the game asks at
/// start-up). Its sprites, by name:
/// - "Coin", "Star", "Gem", "Heart", "Lock": the engine's built-in pictures (Sprites::Find).
/// - "Gear" (settings), "Hand" (a pointing hand for tutorials), "SunRay" (a soft burst of rays
///   to turn behind rewards).
/// - Nine-sliced (Sprite::border), light so a colour tints them: "Panel" (a rounded panel with
///   a rim), "Button" (a rounded button with a shaded lower lip), "BarFill" (a bar's fill); and
///   "BarBack", a bar's dark see-through track.
/// Sprite sizes are 1 world unit per 100 pixels; UI images draw them at their pixel size. A game
/// packs its own pictures into an atlas of its own (PicturePainter draws them) and adds them to
/// content's "sprite" kind (AssetTable::AddResolver).
class SpriteAtlas {
public:
    /// One picture to pack: its pixels and its nine-slice margins (pixels; zero for none).
    struct Picture {
        std::string name;
        Image image;
        glm::vec4 border{0.0f};
    };

    /// Packs `pictures` (distinct names) into one texture `width` pixels wide, as tall as
    /// they need; asserts that each fits the width.
    SpriteAtlas(std::string textureName, const std::vector<Picture>& pictures, int width);

    /// The atlas of the UI's own pictures (see the class comment).
    static const SpriteAtlas& Default();

    /// The sprite called `name`, or null.
    [[nodiscard]] std::shared_ptr<const Sprite> Find(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names() const;
    [[nodiscard]] const std::shared_ptr<const Texture>& AtlasTexture() const { return _texture; }
    /// The sprites rich text draws inline: 0 the coin, 1 the star, 2 the gem, 3 the heart.
    [[nodiscard]] const SpriteSet& RichTextSprites() const { return _richText; }

private:
    std::shared_ptr<const Texture> _texture;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> _sprites;
    SpriteSet _richText;
};

}  // namespace Platform
