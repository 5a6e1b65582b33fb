#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Color.h"

namespace Platform {

class Component;
class Font;
class FrameBuilder;
class SpriteSet;
class Texture;

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };

/// How a text is laid out. Units are the caller's: world units for world text, pixels for UI.
struct TextStyle {
    /// Height of one line (ascent + descent).
    float size = 1.0f;
    /// Alpha below 1 makes the text see-through.
    Color color{1.0f};
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    /// Lines longer than this are broken at spaces (or between CJK characters, or inside a
    /// word that alone is too long); 0 or less never wraps.
    float wrapWidth = 0.0f;
    /// Multiplies the distance between baselines.
    float lineSpacing = 1.0f;
    /// The pictures `<sprite=N>` draws; null uses SpriteSet::Default().
    const SpriteSet* sprites = nullptr;
};

/// One drawn rectangle of laid-out text: a glyph from the font atlas or an inline sprite.
struct TextQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    /// (u0, v_bottom, u1, v_top).
    glm::vec4 uv{0.0f};
    Color color{1.0f};
    const Texture* texture = nullptr;
    char32_t codepoint = 0;  // 0 for a sprite
    int sprite = -1;         // the sprite index, or -1 for a glyph
};

/// The result of a layout. The text's box is placed by the alignment relative to the origin:
/// e.g. Center/Middle centres the box on (0, 0), Left/Top puts its top-left corner there.
/// y is up.
struct TextLayout {
    std::vector<TextQuad> quads;
    /// Width (the longest line, or the wrap width when wrapping) and height of the box.
    glm::vec2 size{0.0f};
    int lineCount = 0;
    glm::vec2 boxMin{0.0f};  // bottom-left of the box
};

/// Lays out UTF-8 `text` with `style`. '\n' breaks a line. `<sprite=N>` (N decimal, naming a
/// sprite of the style's set) draws that sprite inline, one line high; any other use of '<'
/// (a malformed tag, an unknown index) stays plain text. Invalid UTF-8 shows U+FFFD. With no
/// font (`font` null) there are no glyph quads but sprites and box sizes still follow.
/// Reuses `out`'s storage.
void LayOutText(std::string_view text, const TextStyle& style, Font* font, TextLayout& out);

/// Where EmitText puts the quads.
enum class TextTarget : std::uint8_t { World, Overlay };

/// Adds a laid-out text to a frame: corners go through `placement` (layout space to world, or
/// to screen pixels for the overlay), one quad batch per run of one texture.
void EmitText(const TextLayout& layout, const glm::mat4& placement, TextTarget target, float depth,
              const Component* source, FrameBuilder& frame);

}  // namespace Platform
