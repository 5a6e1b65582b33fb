/*
 * Turns a font file's bytes into glyph rectangles measured in line heights. Load reads the file
 * and runs Init, which opens the pack context over the atlas pixels and then requests the digits;
 * after that GetGlyph answers from its map and packs a code point on first request. The font bytes
 * and the atlas pixels must stay where they are for the font's life, because stb keeps pointers
 * into both.
 */
#include "platform/render/text/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "platform/base/FileRead.h"
#include "platform/base/Log.h"

namespace Platform {
namespace {

// Sizes the texture, the packer's area and the divisor of the uv rectangles; the three must agree.
constexpr int kAtlasSize = 1024;
// Glyphs are rasterised once at this many pixels per line and scaled when drawn.
constexpr float kRasterHeight = 48.0f;
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Fonts with every CJK glyph run to tens of megabytes; anything far past that is not a font.
constexpr FileKind kFontFile{.name = "font file", .maxBytes = 128u << 20};

}  // namespace

// Holds the stb state out of the header. `packing` is set only once the context has begun, so a
// font whose Init failed earlier ends nothing.
struct Font::Packer {
    stbtt_fontinfo info{};
    stbtt_pack_context context{};
    bool packing = false;
    ~Packer() {
        if (packing) {
            stbtt_PackEnd(&context);
        }
    }
};

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, int faceIndex,
                                 std::string& error) {
    FileReadResult read = ReadRegularFile(path, kFontFile);
    if (!read.IsRead()) {
        error = std::move(read.error);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font(std::move(read.bytes), faceIndex));
    if (!font->Init(error)) {
        error = path.string() + ": " + error;
        return nullptr;
    }
    return font;
}

Font* Font::Default() {
    // The result is kept even when null, so a failed load is not tried again.
    static const std::unique_ptr<Font> font = [] {
        std::string error;
        auto loaded = Load(kDefaultFontPath, 0, error);
        if (!loaded) {
            Log::Error("text: no default font (" + error + "); install fonts-wqy-microhei");
        }
        return loaded;
    }();
    return font.get();
}

Font::Font(std::string bytes, int faceIndex)
    : _bytes(std::move(bytes)),
      _faceIndex(faceIndex),
      _packer(std::make_unique<Packer>()),
      _atlas(std::make_shared<Texture>("Glyph atlas", kAtlasSize, kAtlasSize,
                                       Texture::Format::Alpha8)) {}

// Defined here because deleting the unique_ptr needs the complete Packer.
Font::~Font() = default;

const unsigned char* Font::FontData() const {
    return reinterpret_cast<const unsigned char*>(_bytes.data());
}

bool Font::Init(std::string& error) {
    const int offset = stbtt_GetFontOffsetForIndex(FontData(), _faceIndex);
    if (offset < 0 || !stbtt_InitFont(&_packer->info, FontData(), offset)) {
        error = "not a font, or no face " + std::to_string(_faceIndex);
        return false;
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&_packer->info, &ascent, &descent, &lineGap);
    // stb gives the descent as a negative number: ascent 800 and descent -200 make a unit of 1000,
    // hence 0.8 and 0.2.
    const float unit = static_cast<float>(ascent - descent);
    _ascent = static_cast<float>(ascent) / unit;
    _descent = static_cast<float>(-descent) / unit;
    _lineGap = static_cast<float>(lineGap) / unit;
    // The pack context stays open for the font's life so later glyphs find the free space.
    if (!stbtt_PackBegin(&_packer->context, _atlas->MutablePixels().data(), kAtlasSize, kAtlasSize,
                         0, 1, nullptr)) {
        error = "cannot start the glyph atlas";
        return false;
    }
    _packer->packing = true;
    // Counters and timers show a new digit every second of play: the digits come with the font.
    for (char32_t digit = U'0'; digit <= U'9'; ++digit) {
        (void)GetGlyph(digit);
    }
    return true;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_packer->info, static_cast<int>(codepoint)) != 0;
}

// Failures are stored too, so a code point that found no room is not packed again. The returned
// reference survives later insertions, since unordered_map does not move its elements.
const Glyph& Font::GetGlyph(char32_t codepoint) {
    if (const auto it = _glyphs.find(codepoint); it != _glyphs.end()) {
        return it->second;
    }
    stbtt_packedchar packed{};
    // A positive size means pixels from ascent to descent, so dividing by kRasterHeight gives
    // lengths at size 1: an advance of 24 pixels becomes 0.5.
    const int ok = stbtt_PackFontRange(&_packer->context, FontData(), _faceIndex, kRasterHeight,
                                       static_cast<int>(codepoint), 1, &packed);
    Glyph glyph;
    glyph.advance = packed.xadvance / kRasterHeight;
    if (!ok) {
        if (!_atlasFullReported) {
            Log::Warning("text: the glyph atlas is full; further new characters are not drawn");
            _atlasFullReported = true;
        }
        int advance = 0;
        int bearing = 0;
        // Nothing was packed, so the advance comes from the font's own metrics: the text keeps its
        // spacing while the glyph stays invisible.
        stbtt_GetCodepointHMetrics(&_packer->info, static_cast<int>(codepoint), &advance, &bearing);
        glyph.advance = static_cast<float>(advance) *
                        stbtt_ScaleForPixelHeight(&_packer->info, kRasterHeight) / kRasterHeight;
        return _glyphs.emplace(codepoint, glyph).first->second;
    }
    glyph.visible = packed.x1 > packed.x0 && packed.y1 > packed.y0;
    // stb's y runs down and ours up, so the offsets change sign and swap roles: yoff -36 and yoff2
    // 12 give max.y 0.75 and min.y -0.25.
    glyph.min = {packed.xoff / kRasterHeight, -packed.yoff2 / kRasterHeight};
    glyph.max = {packed.xoff2 / kRasterHeight, -packed.yoff / kRasterHeight};
    constexpr auto kSize = static_cast<float>(kAtlasSize);
    glyph.uv = {packed.x0 / kSize, packed.y1 / kSize, packed.x1 / kSize, packed.y0 / kSize};
    // The packer wrote straight into the pixels, which the texture cannot notice by itself.
    _atlas->MarkChanged();
    return _glyphs.emplace(codepoint, glyph).first->second;
}

}  // namespace Platform
