/*
 * Fills the default font's glyph atlas early by asking for each needed glyph once and discarding
 * the result, so GetGlyph is called here only for its side effect.
 */
#include "platform/ui/TextGlyphs.h"

#include <string_view>

#include "platform/render/text/Font.h"
#include "platform/render/text/Utf8.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIText.h"

namespace Platform {
namespace {

constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kLastPrintable = U'~';

void RasteriseText(Font& font, std::string_view text) {
    // DecodeUtf8 moves the position past the character it reads, which is what ends this loop.
    for (std::size_t at = 0; at < text.size();) {
        (void)font.GetGlyph(DecodeUtf8(text, at));
    }
}

}  // namespace

void RasteriseLabelGlyphs(const Scene& scene) {
    Font* font = Font::Default();
    if (!font) {
        return;
    }
    for (char32_t codepoint = kFirstPrintable; codepoint <= kLastPrintable; ++codepoint) {
        (void)font->GetGlyph(codepoint);
    }
    for (const UIText* label : scene.FindObjectsOfType<UIText>(true)) {
        RasteriseText(*font, label->Text());
    }
}

}  // namespace Platform
