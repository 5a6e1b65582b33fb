#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace Platform {

/// One glyph of a font at size 1 (one line of ascent + descent): its rectangle relative to the
/// pen on the baseline (y up), its atlas rectangle and how far it moves the pen.
struct Glyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    /// (u0, v_bottom, u1, v_top) in the atlas.
    glm::vec4 uv{0.0f};
    float advance = 0.0f;
    /// False for glyphs with no ink (spaces) and for code points that did not fit the atlas.
    bool visible = false;
};

/// A TrueType face read with stb_truetype, with a glyph atlas filled on demand: the first use
/// of a code point rasterises it into the atlas texture (a one-channel 1024 x 1024 texture whose
/// Version() then changes). Works without a GPU; the renderer uploads the atlas when it draws.
///
/// Metrics are per unit of size, where size is the line's ascent + descent. Main thread only.
class Font {
public:
    /// Reads face `faceIndex` of a .ttf/.ttc file; null with `error` naming the file when it
    /// cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path, int faceIndex,
                                      std::string& error);
    /// The CJK-capable default face (WenQuanYi Micro Hei, proportional), loaded on first use;
    /// null (logged once) when the font package is missing.
    static Font* Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Above and below the baseline (both positive), and the extra gap between lines.
    [[nodiscard]] float Ascent() const { return _ascent; }
    [[nodiscard]] float Descent() const { return _descent; }
    [[nodiscard]] float LineGap() const { return _lineGap; }

    /// The glyph of `codepoint`, rasterised on first use. A code point the face lacks gets the
    /// face's missing-glyph box.
    const Glyph& GetGlyph(char32_t codepoint);
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const;
    /// Code points rasterised so far.
    [[nodiscard]] std::size_t GlyphCount() const { return _glyphs.size(); }

    [[nodiscard]] const std::shared_ptr<Texture>& Atlas() const { return _atlas; }

private:
    struct Packer;
    Font(std::string bytes, int faceIndex);
    [[nodiscard]] const unsigned char* FontData() const;
    bool Init(std::string& error);

    std::string _bytes;  // stb_truetype reads from these for the font's life
    int _faceIndex;
    std::unique_ptr<Packer> _packer;
    std::shared_ptr<Texture> _atlas;
    std::unordered_map<char32_t, Glyph> _glyphs;
    float _ascent = 0.8f;
    float _descent = 0.2f;
    float _lineGap = 0.0f;
    bool _atlasFullReported = false;
};

}  // namespace Platform
