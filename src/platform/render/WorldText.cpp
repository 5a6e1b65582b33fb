/*
 * Keeps a label's quads in step with its string and style. The constructors and most setters lay
 * the text out again at once, while a colour change only rewrites the stored quads, so Collect has
 * nothing left to do but place them.
 */
#include "platform/render/WorldText.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/text/Font.h"
#include "platform/scene/Transform.h"

namespace Platform {

WorldText::WorldText() {
    Relayout();
}

WorldText::WorldText(std::string text) : _text(std::move(text)) {
    Relayout();
}

void WorldText::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        Relayout();
    }
}

void WorldText::SetStyle(const TextStyle& style) {
    _style = style;
    Relayout();
}

void WorldText::SetFontSize(float size) {
    _style.size = size;
    Relayout();
}

void WorldText::SetColor(const Color& color) {
    _style.color = color;
    // Colour tweens call this every frame: recolour in place instead of laying out again.
    for (TextQuad& quad : _layout.quads) {
        // Same rule as the layout itself: an inline sprite stays white and takes only the alpha.
        quad.color = quad.sprite >= 0 ? Color(1.0f, 1.0f, 1.0f, color.a) : color;
    }
}

void WorldText::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    _style.horizontal = horizontal;
    _style.vertical = vertical;
    Relayout();
}

void WorldText::Relayout() {
    LayOutText(_text, _style, Font::Default(), _layout);
}

void WorldText::Collect(FrameBuilder& frame) const {
    const Transform& t = GetTransform();
    // One depth for the whole label, taken at the object's position, so its quads sort together.
    EmitText(_layout, t.LocalToWorldMatrix(), TextTarget::World, frame.DepthOf(t.Position()), this,
             frame);
}

}  // namespace Platform
