#pragma once

#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/text/TextLayout.h"

namespace Platform {

/// A text label placed in the world (a bomb's countdown, a locked slot's "LVL n"). The text lies
/// in its object's XY plane, reading along +X with +Y up, so it faces a camera that looks along
/// the object's +Z. Sizes are world units (FontSize is the height of a line). Laid out with the
/// default font as soon as it changes, so its layout is there without a window.
class WorldText : public Renderer {
public:
    WorldText();
    explicit WorldText(std::string text);

    [[nodiscard]] const std::string& Text() const { return _text; }
    void SetText(std::string text);
    [[nodiscard]] const TextStyle& Style() const { return _style; }
    void SetStyle(const TextStyle& style);
    [[nodiscard]] float FontSize() const { return _style.size; }
    void SetFontSize(float size);
    [[nodiscard]] const Color& GetColor() const { return _style.color; }
    void SetColor(const Color& color);
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);

    /// The current layout in the object's own units.
    [[nodiscard]] const TextLayout& Layout() const { return _layout; }

    void Collect(FrameBuilder& frame) const override;

private:
    void Relayout();

    std::string _text;
    TextStyle _style;
    TextLayout _layout;
};

}  // namespace Platform
