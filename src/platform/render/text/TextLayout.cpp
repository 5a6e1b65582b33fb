/*
 * Turns UTF-8 text into textured quads in two separate stages. LayOutText parses the text into
 * items, cuts them into lines and places the lines around an origin chosen by the alignment, with
 * y up. EmitText later transforms the stored quads and hands them to the frame in runs that share
 * a texture. The item and line lists are shared between layouts, so one layout must finish before
 * another begins.
 */
#include "platform/render/text/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/text/Font.h"
#include "platform/render/text/Utf8.h"

namespace Platform {
namespace {

constexpr std::string_view kSpriteTagStart = "<sprite=";

// One laid-out unit before line breaking: a character or an inline sprite.
struct Item {
    // A sprite has codepoint 0 and a character has sprite -1; the advance is already scaled by the
    // style's size.
    char32_t codepoint = 0;
    int sprite = -1;
    float advance = 0.0f;
};

// One line of items, [begin, end).
struct Line {
    // A newline ends a line but lies in no line's range.
    std::size_t begin;
    std::size_t end;
    float width;
};

// Kept from one layout to the next (text is laid out on the main thread only), so that a text
// that changes in play (a countdown) allocates nothing once a text as long was laid out.
struct LayoutScratch {
    std::vector<Item> items;
    std::vector<Line> lines;
};

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Ideographs, kana, hangul and full-width forms may break a line on either side.
bool IsBreakableAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The sprite index of a well-formed tag at the start of `rest` and the tag's length.
std::optional<std::pair<int, std::size_t>> ParseSpriteTag(std::string_view rest,
                                                          const SpriteSet& sprites) {
    if (!rest.starts_with(kSpriteTagStart)) {
        return std::nullopt;
    }
    const char* digits = rest.data() + kSpriteTagStart.size();
    const char* end = rest.data() + rest.size();
    unsigned index = 0;
    const auto [after, status] = std::from_chars(digits, end, index);
    // The end test comes before the read of `*after`. In "<sprite=12>" the digits start at offset
    // 8 and `after` stops at 10, so the tag length is 11. A tag that fails here is laid out as
    // ordinary text, and a known index lets later steps use At() without a null check.
    if (status != std::errc{} || after == digits || after == end || *after != '>' ||
        !sprites.At(index)) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(index), static_cast<std::size_t>(after - rest.data() + 1)};
}

class Layouter {
public:
    // Keeps references to its arguments, so it lives for one call only. Without a font the
    // fallback metrics still give lines a height. The line advance for size 2, gap 0.1 and spacing
    // 1 is 2.2.
    Layouter(const TextStyle& style, Font* font, TextLayout& out, LayoutScratch& scratch)
        : _style(style),
          _font(font),
          _sprites(style.sprites ? *style.sprites : SpriteSet::Default()),
          _out(out),
          _ascent(font ? font->Ascent() : 0.8f),
          _descent(font ? font->Descent() : 0.2f),
          _lineAdvance(style.size * (1.0f + (font ? font->LineGap() : 0.0f)) * style.lineSpacing),
          _items(scratch.items),
          _lines(scratch.lines) {}

    // Clearing keeps the vectors' capacity, which is what lets repeated layouts avoid allocating.
    void Run(std::string_view text) {
        _out.quads.clear();
        _lines.clear();
        _items.clear();
        Parse(text);
        BreakLines();
        Place();
    }

private:
    void Parse(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                if (const auto tag = ParseSpriteTag(text.substr(i), _sprites)) {
                    const float height = _style.size;
                    // A sprite is as tall as a line: size 2 and aspect 1.5 advance the pen by 3.
                    _items.push_back({0, tag->first, height * _sprites.At(tag->first)->Aspect()});
                    i += tag->second;
                    continue;
                }
            }
            // DecodeUtf8 moves `i` past the character, and the loop depends on it to end.
            const char32_t c = DecodeUtf8(text, i);
            // A newline is never asked of the font, which would rasterise a glyph for it. Without
            // a font each other character takes half the size, so wrapping still works.
            const float advance = c == '\n' || !_font ? (c == '\n' ? 0.0f : _style.size * 0.5f)
                                                      : _font->GetGlyph(c).advance * _style.size;
            _items.push_back({c, -1, advance});
        }
    }

    [[nodiscard]] bool CanBreakAfter(std::size_t i) const {
        const Item& item = _items[i];
        if (item.sprite >= 0) {
            return true;
        }
        if (IsSpace(item.codepoint) || IsBreakableAnywhere(item.codepoint)) {
            return true;
        }
        // Allows a break between a Latin letter and a following ideograph. A sprite gets no such
        // break before it, so it stays with a word it directly follows.
        return i + 1 < _items.size() && IsBreakableAnywhere(_items[i + 1].codepoint);
    }

    // Trailing spaces do not count towards a line's width.
    [[nodiscard]] float WidthOf(std::size_t begin, std::size_t end) const {
        while (end > begin && IsSpace(_items[end - 1].codepoint)) {
            --end;
        }
        float width = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            width += _items[i].advance;
        }
        return width;
    }

    // Fills lines greedily. With wrapWidth 5 and advances of 1, "aaa bbb" overflows at the second
    // b: the cut falls after the space, the first line is 3 wide without it, and the second starts
    // at the first b.
    void BreakLines() {
        const bool wraps = _style.wrapWidth > 0.0f;
        std::size_t begin = 0;
        std::size_t lastBreak = 0;  // one past the last item after which a break may go
        float pen = 0.0f;
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (_items[i].codepoint == '\n') {
                _lines.push_back({begin, i, WidthOf(begin, i)});
                begin = lastBreak = i + 1;
                pen = 0.0f;
                continue;
            }
            // `i > begin` gives an item wider than the wrap width a line of its own instead of an
            // empty line before it. Spaces never overflow; they hang past the edge.
            const bool overflows = wraps && i > begin && !IsSpace(_items[i].codepoint) &&
                                   pen + _items[i].advance > _style.wrapWidth;
            if (overflows) {
                // A word with no break inside is split where it overflows: seven letters at width
                // 5 become 5 and 2.
                const std::size_t cut = lastBreak > begin ? lastBreak : i;
                _lines.push_back({begin, cut, WidthOf(begin, cut)});
                begin = lastBreak = cut;
                while (begin < i && IsSpace(_items[begin].codepoint)) {
                    ++begin;
                }
                // Items between the cut and `i` already belong to the new line, so the pen
                // restarts after them, not at zero.
                pen = WidthOf(begin, i);
            }
            pen += _items[i].advance;
            if (CanBreakAfter(i)) {
                lastBreak = i + 1;
            }
        }
        // Runs for empty text too, so there is at least one line, and "a\n" gives two.
        _lines.push_back({begin, _items.size(), WidthOf(begin, _items.size())});
    }

    void Place() {
        float widest = 0.0f;
        for (const Line& line : _lines) {
            widest = std::max(widest, line.width);
        }
        const auto count = static_cast<int>(_lines.size());
        // The wrap width is the box's minimum, so short lines align within it; an item too wide
        // for it widens the box.
        const float width = _style.wrapWidth > 0.0f ? std::max(_style.wrapWidth, widest) : widest;
        // Three lines of size 2 with an advance of 2.2 are 6.4 high.
        const float height = _style.size + static_cast<float>(count - 1) * _lineAdvance;
        _out.size = {width, height};
        _out.lineCount = count;
        const float left = _style.horizontal == HorizontalAlignment::Left     ? 0.0f
                           : _style.horizontal == HorizontalAlignment::Center ? -width * 0.5f
                                                                              : -width;
        // `top` is the box's upper edge relative to the origin: a height of 6.4 set to Middle
        // spans 3.2 down to -3.2.
        const float top = _style.vertical == VerticalAlignment::Top      ? 0.0f
                          : _style.vertical == VerticalAlignment::Middle ? height * 0.5f
                                                                         : height;
        _out.boxMin = {left, top - height};
        // With top 3.2, ascent 0.8 and size 2, the first baseline is 1.6 and the next, at an
        // advance of 2.2, is -0.6.
        float baseline = top - _ascent * _style.size;
        for (const Line& line : _lines) {
            // Measured without trailing spaces, so they do not shift centred or right-aligned
            // text. A line of 6 in a width of 10 starts 2 in when centred.
            const float slack = width - line.width;
            float pen = left + (_style.horizontal == HorizontalAlignment::Left     ? 0.0f
                                : _style.horizontal == HorizontalAlignment::Center ? slack * 0.5f
                                                                                   : slack);
            for (std::size_t i = line.begin; i < line.end; ++i) {
                Emit(_items[i], pen, baseline);
                pen += _items[i].advance;
            }
            baseline -= _lineAdvance;
        }
    }

    void Emit(const Item& item, float pen, float baseline) {
        if (item.sprite >= 0) {
            const Sprite& sprite = *_sprites.At(static_cast<std::size_t>(item.sprite));
            // The sprite spans the line from descent to ascent: baseline 1.6, descent 0.2 and size
            // 2 put it between 1.2 and 3.2.
            const float bottom = baseline - _descent * _style.size;
            const glm::vec4 uv = sprite.uvRect;
            _out.quads.push_back({{pen, bottom},
                                  {pen + item.advance, bottom + _style.size},
                                  {uv.x, uv.y, uv.z, uv.w},
                                  {1.0f, 1.0f, 1.0f, _style.color.a},
                                  sprite.texture ? sprite.texture.get() : Texture::White().get(),
                                  0,
                                  item.sprite});
            return;
        }
        // Without a font characters take up room but draw nothing, while sprites still appear.
        if (!_font || item.codepoint == '\n') {
            return;
        }
        const Glyph& glyph = _font->GetGlyph(item.codepoint);
        if (!glyph.visible) {
            return;
        }
        const glm::vec2 origin(pen, baseline);
        // The quad stores a bare texture pointer, so the font must outlive the layout.
        _out.quads.push_back({origin + glyph.min * _style.size, origin + glyph.max * _style.size,
                              glyph.uv, _style.color, _font->Atlas().get(), item.codepoint, -1});
    }

    const TextStyle& _style;
    Font* _font;
    const SpriteSet& _sprites;
    TextLayout& _out;
    float _ascent;
    float _descent;
    float _lineAdvance;
    std::vector<Item>& _items;
    std::vector<Line>& _lines;
};

}  // namespace

void LayOutText(std::string_view text, const TextStyle& style, Font* font, TextLayout& out) {
    static LayoutScratch scratch;
    Layouter(style, font, out, scratch).Run(text);
}

void EmitText(const TextLayout& layout, const glm::mat4& placement, TextTarget target, float depth,
              const Component* source, FrameBuilder& frame) {
    std::size_t run = 0;
    while (run < layout.quads.size()) {
        const Texture* texture = layout.quads[run].texture;
        std::size_t end = run;
        // Only neighbouring quads are joined, which keeps the text's order: letters, a sprite from
        // another texture and more letters make three runs.
        while (end < layout.quads.size() && layout.quads[end].texture == texture) {
            ++end;
        }
        // Depth matters to world text only; the overlay call takes none.
        const std::span<QuadVertex> corners =
            target == TextTarget::World ? frame.AddQuads(*texture, end - run, depth, source)
                                        : frame.AddOverlayQuads(*texture, end - run, source);
        for (std::size_t q = run; q < end; ++q) {
            const TextQuad& quad = layout.quads[q];
            // Corners go round from the minimum, and the uv array must follow the same order or
            // the picture is twisted.
            const glm::vec2 corner[4] = {
                quad.min, {quad.max.x, quad.min.y}, quad.max, {quad.min.x, quad.max.y}};
            const glm::vec2 uv[4] = {{quad.uv.x, quad.uv.y},
                                     {quad.uv.z, quad.uv.y},
                                     {quad.uv.z, quad.uv.w},
                                     {quad.uv.x, quad.uv.w}};
            for (int k = 0; k < 4; ++k) {
                // The result's w is dropped without a division, so `placement` has to be affine.
                corners[(q - run) * 4 + static_cast<std::size_t>(k)] = {
                    glm::vec3(placement * glm::vec4(corner[k], 0.0f, 1.0f)), uv[k], quad.color};
            }
        }
        run = end;
    }
}

}  // namespace Platform
