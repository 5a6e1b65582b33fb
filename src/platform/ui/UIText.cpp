/*
 * Turns a label's string and style into textured quads inside its rectangle. Setters only
 * invalidate the cached layout; the next Layout call rebuilds it, so several changes in a row cost
 * one pass. Populate then shifts the cached quads by Origin, which is computed afresh on each
 * call.
 */
#include "platform/ui/UIText.h"

#include "platform/render/text/Font.h"
#include "platform/ui/SpriteAtlas.h"

namespace Platform {

UIText::UIText() {
    _style.size = 36.0f;
    _style.sprites = &SpriteAtlas::Default().RichTextSprites();
    SetRaycastTarget(false);
}

// Setting an equal string keeps the cached layout, so callers may repeat it cheaply.
void UIText::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        MarkChanged();
    }
}

void UIText::SetFontSize(float size) {
    _style.size = size;
    MarkChanged();
}

void UIText::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    _style.horizontal = horizontal;
    _style.vertical = vertical;
    MarkChanged();
}

void UIText::SetWrapsLines(bool wrap) {
    _wrap = wrap;
    MarkChanged();
}

void UIText::SetSprites(const SpriteSet& sprites) {
    _style.sprites = &sprites;
    MarkChanged();
}

const TextLayout& UIText::Layout() const {
    const float width = Rect().Size().x;
    // Only width is compared, since height affects just Origin. MarkChanged stores -1 to force a
    // mismatch.
    if (width != _laidOutWidth) {
        // Wrapping goes into a copy, leaving _style independent of the rectangle; 0 stands for no
        // wrapping.
        TextStyle style = _style;
        style.wrapWidth = _wrap ? width : 0.0f;
        LayOutText(_text, style, Font::Default(), _layout);
        _laidOutWidth = width;
    }
    return _layout;
}

// The point of the rectangle that the text box's alignment is measured from.
glm::vec2 UIText::Origin() const {
    // With y upwards, a rectangle from (-100, -20) to (100, 20) aligned Left and Top gives (-100,
    // 20).
    const UIRect r = Rect().LocalRect();
    const glm::vec2 c = r.Center();
    const float x = _style.horizontal == HorizontalAlignment::Left    ? r.min.x
                    : _style.horizontal == HorizontalAlignment::Right ? r.max.x
                                                                      : c.x;
    const float y = _style.vertical == VerticalAlignment::Top      ? r.max.y
                    : _style.vertical == VerticalAlignment::Bottom ? r.min.y
                                                                   : c.y;
    return {x, y};
}

void UIText::Populate(UIMeshBuilder& mesh) const {
    const glm::vec2 origin = Origin();
    // White keeps a picture's own colours while the label's alpha still fades it.
    const glm::vec4 pictureColor(1.0f, 1.0f, 1.0f, mesh.Color().a);
    for (const TextQuad& quad : Layout().quads) {
        const UIRect area{origin + quad.min, origin + quad.max};
        const UIRect uv{{quad.uv.x, quad.uv.y}, {quad.uv.z, quad.uv.w}};
        mesh.AddQuad(area, uv, quad.texture, quad.sprite >= 0 ? pictureColor : mesh.Color());
    }
}

}  // namespace Platform
