// The text engine with the real CJK font: UTF-8, glyphs filled into the atlas on demand,
// inline sprite tags, alignment and wrapping.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/WorldText.h"
#include "platform/render/text/Font.h"
#include "platform/render/text/TextLayout.h"
#include "platform/render/text/Utf8.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Each call starts from an empty TextLayout, but they share the one default font, so glyphs that
// one call adds to the atlas are still there for the next.
TextLayout Lay(std::string_view text, TextStyle style = {}) {
    TextLayout layout;
    LayOutText(text, style, Font::Default(), layout);
    return layout;
}

// What the layout draws, as text: glyphs by code point, sprites as "[N]".
std::u32string Drawn(const TextLayout& layout) {
    std::u32string out;
    for (const TextQuad& quad : layout.quads) {
        // A quad with a sprite index of zero or more is a sprite; a negative one means a glyph.
        // Adding the index to '0' gives a readable digit for 0 to 9 only.
        if (quad.sprite >= 0) {
            out += U'[';
            out += static_cast<char32_t>(U'0' + quad.sprite);
            out += U']';
        } else {
            out += quad.codepoint;
        }
    }
    return out;
}

TEST(Utf8, MalformedSequencesGiveOneReplacementEachAndKeepWhatFollows) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // Bad input costs one U+FFFD per byte, not per sequence: ED A0 80 gives three and the z after
    // it survives, while the two bytes of a cut-off character give two. The overlong literal is
    // split before the b because b is a hex digit and would otherwise join the \xAF escape.
    const Case cases[] = {
        {"LVL 3", U"LVL 3"},
        {"\xE5\x85\xB3\xE5\x8D\xA1", U"关卡"},
        {"a\xC0\xAF"
         "b",
         U"a\uFFFD\uFFFDb"},                        // overlong '/'
        {"\xED\xA0\x80z", U"\uFFFD\uFFFD\uFFFDz"},  // a surrogate
        {"\xE5\x85", U"\uFFFD\uFFFD"},              // truncated
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        std::u32string decoded;
        // The loop has no increment of its own: DecodeUtf8 moves i past the bytes it used, and
        // must do so on bad input too or this would not end.
        for (std::size_t i = 0; i < c.bytes.size();) {
            decoded += DecodeUtf8(c.bytes, i);
        }
        EXPECT_EQ(decoded, c.decoded) << c.bytes;
    }
}

TEST(TextLayout, TheDefaultFontDrawsLatinAndChineseGlyphsFromItsAtlas) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr) << "fonts-wqy-microhei is not installed";
    // Read before the layout because laying out is what fills the atlas. The font is shared by the
    // whole process, so the later comparison needs at least one of these glyphs to be new to it.
    const std::uint64_t version = font->Atlas()->Version();
    const TextLayout layout = Lay("关卡 12");
    EXPECT_EQ(Drawn(layout), U"关卡12");           // the space has no ink
    EXPECT_GT(font->Atlas()->Version(), version);  // new glyphs went into the atlas
    for (const TextQuad& quad : layout.quads) {
        EXPECT_EQ(quad.texture, font->Atlas().get());
        EXPECT_GT(quad.max.x - quad.min.x, 0.0f);
    }
    // Glyphs already in the atlas are not packed again.
    const std::uint64_t filled = font->Atlas()->Version();
    // The same glyphs in another order, so nothing here can be new to the atlas.
    Lay("卡 21");
    EXPECT_EQ(font->Atlas()->Version(), filled);
}

// A font is read as the game's other files are: only a regular file, with its name in the error.
TEST(Font, AFileThatCannotBeAFontIsRefusedWithItsPathAndWhy) {
    // The process id keeps test runs that overlap out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brewline-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Opening a FIFO for reading normally blocks until a writer comes, so the loader has to look
    // at the file type first; otherwise this case would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder / "fifo.ttf").c_str(), 0600), 0);
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before Load reads it.
    std::ofstream(folder / "text.ttf") << "not a font";
    const std::vector<std::pair<std::filesystem::path, std::string>> cases{
        {folder / "missing.ttf", "no such file"},
        {folder, "a directory, not a regular file, refused"},
        {folder / "fifo.ttf", "a FIFO, not a regular file, refused"},
        {folder / "text.ttf", "not a font"},
    };
    for (const auto& [path, why] : cases) {
        std::string error;
        EXPECT_EQ(Font::Load(path, 0, error), nullptr) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

TEST(TextLayout, SpriteTagsDrawInlineAndMalformedTagsStayText) {
    struct Case {
        const char* text;
        std::u32string drawn;
    };
    // A tag that is unknown, unclosed, empty, not a number or out of the set's range is drawn
    // character by character, brackets included.
    const Case cases[] = {
        {"25<sprite=0>", U"25[0]"},    {"<sprite=2>3", U"[2]3"},
        {"<sprite=9>", U"<sprite=9>"},  // no such sprite in the set
        {"<sprite=x>", U"<sprite=x>"}, {"<sprite=0", U"<sprite=0"},
        {"<sprite=>", U"<sprite=>"},   {"<b>1</b>", U"<b>1</b>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Drawn(Lay(c.text)), c.drawn) << c.text;
    }
    // The coin is one line high, its texture the coin's picture.
    const TextLayout coin = Lay("<sprite=0>", {.size = 2.0f});
    // Stops the test here if the quad is not there, since the lines below index it.
    ASSERT_EQ(coin.quads.size(), 1u);
    EXPECT_FLOAT_EQ(coin.quads[0].max.y - coin.quads[0].min.y, 2.0f);
    EXPECT_EQ(coin.quads[0].texture, SpriteSet::Default().At(0)->texture.get());
}

TEST(TextLayout, AlignmentPlacesTheBoxAndWrappingBreaksAtSpacesOrBetweenIdeographs) {
    // Without alignment in the style the box is centred on the origin both ways: one line of
    // height 1 runs from -0.5 to 0.5. With y pointing up, the top-left box below hangs from the
    // origin instead and reaches down to -1.
    const TextLayout centred = Lay("LVL 3", {.size = 1.0f});
    EXPECT_NEAR(centred.boxMin.x, -centred.size.x * 0.5f, 1e-5f);
    EXPECT_NEAR(centred.boxMin.y, -0.5f, 1e-5f);
    const TextLayout topLeft =
        Lay("LVL 3", {.horizontal = HorizontalAlignment::Left, .vertical = VerticalAlignment::Top});
    EXPECT_FLOAT_EQ(topLeft.boxMin.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.boxMin.y, -1.0f);
    // The limits apply to the glyph quads, which may stick out of the box by up to 0.05.
    for (const TextQuad& quad : topLeft.quads) {
        EXPECT_GE(quad.min.x, -0.05f);
        EXPECT_LE(quad.max.y, 0.05f);
    }

    // Widths are measured first, so the wrap limits follow the font's own metrics instead of fixed
    // numbers.
    const float word = Lay("Unlocks").size.x;
    const TextLayout wrapped = Lay("Unlocks at level 12", {.wrapWidth = word * 1.2f});
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, word * 1.2f + 1e-4f);
    const float ideograph = Lay("关").size.x;
    // Two ideographs fit into a width of 2.5 and a third does not, so four make two lines without
    // a space to break at.
    EXPECT_EQ(Lay("关卡关卡", {.wrapWidth = ideograph * 2.5f}).lineCount, 2);
    EXPECT_EQ(Lay("one\ntwo").lineCount, 2);
}

TEST(WorldText, KeepsItsLayoutHeadlessAndRecoloursInPlace) {
    Engine engine;
    auto& label = engine.CreateObject("Lock").AddComponent<WorldText>("LVL 5");
    ASSERT_EQ(Drawn(label.Layout()), U"LVL5");
    // Quads 0 and 1 are now the digits and quad 2 the sprite, which the colour checks below index.
    label.SetText("12<sprite=0>");
    EXPECT_EQ(Drawn(label.Layout()), U"12[0]");
    label.SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(label.Layout().quads[0].color, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    // A sprite keeps its own colours and takes only the alpha.
    EXPECT_EQ(label.Layout().quads[2].color, (Color{1.0f, 1.0f, 1.0f, 0.5f}));
}

}  // namespace
}  // namespace Platform
