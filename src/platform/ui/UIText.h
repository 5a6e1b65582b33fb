#pragma once

#include <string>

#include "platform/render/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class SpriteSet;

/// A text label on a canvas, laid out by the engine's text engine inside its rectangle.
///
/// UTF-8, '\n' breaks lines, Chinese and Latin alike (the default CJK-capable font).
/// `<sprite=N>` draws picture N of the label's sprite set inline, one line high, in its own
/// colours (only the label's alpha applies); by default the set is the UI atlas's rich-text
/// set, where 0 is the coin and 2 the premium gem. A malformed tag stays plain text. Glyphs
/// take the label's drawn colour (Graphic). Font size is the height of a line in canvas units.
/// The text box is placed in the rectangle by the alignment; with wrapping on, lines break at
/// the rectangle's width. A label is not a raycast target unless told to be.
class UIText final : public Graphic {
public:
    UIText();

    [[nodiscard]] const std::string& Text() const { return _text; }
    void SetText(std::string text);
    [[nodiscard]] float FontSize() const { return _style.size; }
    void SetFontSize(float size);
    /// Default Center / Middle.
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    [[nodiscard]] HorizontalAlignment Horizontal() const { return _style.horizontal; }
    void SetHorizontal(HorizontalAlignment horizontal) { SetAlignment(horizontal, Vertical()); }
    [[nodiscard]] VerticalAlignment Vertical() const { return _style.vertical; }
    void SetVertical(VerticalAlignment vertical) { SetAlignment(Horizontal(), vertical); }
    /// Default false: one line per '\n', however long.
    [[nodiscard]] bool WrapsLines() const { return _wrap; }
    void SetWrapsLines(bool wrap);
    /// The pictures of `<sprite=N>`; not owned, must outlive the label.
    void SetSprites(const SpriteSet& sprites);

    /// The layout for the rectangle's current size, in text-box space (see TextLayout): the
    /// quads Populate draws before moving them into place.
    [[nodiscard]] const TextLayout& Layout() const;

    void Populate(UIMeshBuilder& mesh) const override;

private:
    void MarkChanged() { _laidOutWidth = -1.0f; }
    [[nodiscard]] glm::vec2 Origin() const;

    std::string _text;
    TextStyle _style;
    bool _wrap = false;
    // Laid out on demand: the wrap width follows the rectangle, which layout may change.
    mutable TextLayout _layout;
    mutable float _laidOutWidth = -1.0f;
};

}  // namespace Platform
