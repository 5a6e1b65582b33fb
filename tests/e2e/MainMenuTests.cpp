// The main menu as a player first sees it, drawn through the real renderer: every label reads
// against what is drawn behind it, and the hand that invites the tap moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/GlRenderBackend.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/GameScene.h"
#include "support/OffscreenWindow.h"

namespace {

// The least contrast a label may have with what is behind it (the usual readability rule).
constexpr double kLeastContrast = 4.5;

double Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(const glm::dvec3& c) {
    return 0.2126 * Linear(static_cast<float>(c.r)) + 0.7152 * Linear(static_cast<float>(c.g)) +
           0.0722 * Linear(static_cast<float>(c.b));
}
double Contrast(const glm::dvec3& a, const glm::dvec3& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class MainMenu : public Testing::GameScene {
protected:
    [[nodiscard]] Platform::Image Frame() {
        engine.Step(kFrame);
        std::string error;
        std::optional<Platform::Image> image = window->ReadPixels(error);
        EXPECT_TRUE(image) << error;
        return image ? *image : Platform::Image{};
    }

    // The label's contrast, measured from two drawings of the menu, with and without it: inside
    // the label's rectangle (the level behind moves on), the pixels the label changes most are
    // its glyphs; the same pixels without it are what lies behind.
    double ContrastOf(const std::string& path) {
        Platform::SceneObject& label = Find(path);
        const auto corners = label.GetComponent<Platform::RectTransform>()->WorldCorners();
        glm::vec2 low(1e9f);
        glm::vec2 high(-1e9f);
        for (const glm::vec3& corner : corners) {
            low = glm::min(low, glm::vec2(corner));
            high = glm::max(high, glm::vec2(corner));
        }
        const Platform::Image with = Frame();
        label.SetActive(false);
        const Platform::Image without = Frame();
        label.SetActive(true);
        struct Changed {
            float amount;
            glm::dvec3 glyph;
            glm::dvec3 behind;
        };
        std::vector<Changed> changed;
        // Screen rows count from the bottom, the image's from the top.
        const int top = std::max(0, with.height - static_cast<int>(high.y));
        const int bottom = std::min(with.height, with.height - static_cast<int>(low.y));
        for (int y = top; y < bottom; ++y) {
            for (int x = std::max(0, static_cast<int>(low.x));
                 x < std::min(with.width, static_cast<int>(high.x)); ++x) {
                const Platform::Color a = with.PixelAt(x, y);
                const Platform::Color b = without.PixelAt(x, y);
                const float amount =
                    std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                if (amount > 0.05f) {
                    changed.push_back({amount, {a.r, a.g, a.b}, {b.r, b.g, b.b}});
                }
            }
        }
        EXPECT_GT(changed.size(), 200u) << path << " draws (almost) nothing";
        // The glyphs' cores, not their anti-aliased edges: the half that changed most.
        std::sort(changed.begin(), changed.end(),
                  [](const Changed& l, const Changed& r) { return l.amount > r.amount; });
        changed.resize(changed.size() / 2);
        glm::dvec3 glyph(0.0);
        glm::dvec3 behind(0.0);
        for (const Changed& pixel : changed) {
            glyph += pixel.glyph;
            behind += pixel.behind;
        }
        const auto count = static_cast<double>(std::max<std::size_t>(changed.size(), 1));
        return Contrast(glyph / count, behind / count);
    }

    Platform::GlRenderBackend* window =
        Testing::OpenOffscreenWindow(engine.GetSystem<Platform::RenderSystem>());
};

TEST_F(MainMenu, EveryLabelReadsAgainstWhatIsBehindIt) {
    ASSERT_NE(window, nullptr);
    LoadGameScene();
    Run(0.5f);
    const auto folder = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "e2e";
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(
        engine.GetSystem<Platform::RenderSystem>().SaveScreenshot(folder / "main-menu.png", error))
        << error;
    for (const char* label : {"UI/MainMenuUI/Card/Title", "UI/MainMenuUI/Card/Level",
                              "UI/MainMenuUI/TapToPlay/Pill/Caption"}) {
        EXPECT_GE(ContrastOf(label), kLeastContrast) << label;
    }
}

TEST_F(MainMenu, TheHandMoves) {
    ASSERT_NE(window, nullptr);
    LoadGameScene();
    const auto heightOfHand = [this] {
        return Find("UI/MainMenuUI/TapToPlay/Hand").GetTransform().Position().y;
    };
    std::vector<float> seen;
    for (int frame = 0; frame < 4; ++frame) {
        Run(0.3f);
        seen.push_back(heightOfHand());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(seen.back() - seen.front(), 5.0f) << "four looks 0.3 s apart find it in one place";
}

}  // namespace
