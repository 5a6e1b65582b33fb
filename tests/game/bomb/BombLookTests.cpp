// Draws the bomb fixture through the real OpenGL renderer (offscreen video driver) from the game
// camera: bombs counting, one free, then one exploding. The pictures land in
// build/<preset>/test-output/bomb for a person to look at; the checks are what a player needs of
// them: the countdown reads on its badge, the free bomb wears its outline and the blocked one
// does not, and the explosion replaces the bomb where it stood.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BombWorld.h"
#include "game/bomb/Bomb.h"
#include "platform/content/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WorldText.h"
#include "platform/scene/SceneObject.h"
#include "support/OffscreenWindow.h"
#include "support/Pixels.h"

namespace Brewline {
namespace {

using Platform::Color;
using Platform::Image;

// The bomb model's colours as the light leaves them, and the flat outline's.
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kOutlineGreen{0.224f, 0.769f, 0.353f, 1.0f};

bool Near(const Color& a, const Color& b, float tolerance) {
    return static_cast<bool>(::Testing::ColorNear(a, b, tolerance));
}

// The bomb's navy body, lit or in shade.
bool IsBombBody(const Color& c) {
    return c.r + c.g + c.b < 1.0f && c.b > c.r;
}

// Yellow to orange: the fire of the explosion.
bool IsFire(const Color& c) {
    return c.r > 0.8f && c.g > 0.3f && c.b < 0.45f;
}

class BombLook : public Testing::BombWorld {
protected:
    void SetUp() override {
        render = &engine.GetSystem<Platform::RenderSystem>();
        ASSERT_NE(::Testing::OpenOffscreenWindow(*render), nullptr);
        Place("prefabs/board/Sun.json");
        Place("tests/game/looks/BoardDressing.json", true);
        camera = Place("prefabs/board/Camera.json").GetComponent<Platform::Camera>();
        camera->GetTransform().SetPosition(camera->GetTransform().Position() +
                                           glm::vec3(0.0f, 0.0f, 3.0f));
    }

    Platform::SceneObject& Place(const std::string& file, bool fromSourceTree = false) {
        if (fromSourceTree) {
            return BuildLevel(file);
        }
        return Platform::Instantiate(*library.LoadTemplate(file));
    }

    // Close on the board: the level sets the camera's size for play when it is built.
    void BuildCloseUp(int timer, bool free = false) {
        Build(timer, free);
        camera->SetOrthographicSize(3.4f);
    }

    Image Capture(const std::string& fileName) {
        const auto dir = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "bomb";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(render->SaveScreenshot(dir / fileName, error)) << error;
        Image image = Platform::LoadImageFile(dir / fileName, error);
        EXPECT_FALSE(image.IsEmpty()) << error;
        return image;
    }

    template <typename Test>
    int Count(const Image& image, glm::vec3 world, int radius, Test test) const {
        return ::Testing::CountPixelsAround(image, *camera, world, radius, test);
    }

    // The ring just outside a bomb's body, seen from the camera: where its outline lies.
    int OutlinePixels(const Image& image, const Bomb& bomb) const {
        const glm::vec3 body = bomb.GetTransform().Position() + glm::vec3(0.0f, 0.42f, 0.0f);
        const float bodyPixels = camera->WorldToScreenPoint(body + glm::vec3(0.4f, 0.0f, 0.0f)).x -
                                 camera->WorldToScreenPoint(body).x;
        return Count(image, body, static_cast<int>(1.2f * bodyPixels),
                     [](const Color& c) { return Near(c, kOutlineGreen, 0.12f); });
    }

    Platform::RenderSystem* render = nullptr;
    Platform::Camera* camera = nullptr;
};

TEST_F(BombLook, CountingBombsReadFromTheGameCameraAndTheFreeOneIsOutlined) {
    BuildCloseUp(30, true);
    Settle();
    const Image image = Capture("counting.png");

    const glm::vec3 badge = Middle().CounterLabel()->GetTransform().Position();
    const int digits =
        Count(image, badge, 10, [](const Color& c) { return Near(c, kWhite, 0.1f); });
    EXPECT_GT(digits, 20) << "the countdown's digits on its badge";
    EXPECT_GT(OutlinePixels(image, Middle()), 60) << "the free bomb's outline";
    EXPECT_EQ(OutlinePixels(image, Side()), 0) << "a blocked bomb has none";
}

TEST_F(BombLook, AnExplodingBombBurstsWhereItStood) {
    BuildCloseUp(1);
    ASSERT_TRUE(RunUntil([&] { return Middle().BombStopped(); }, 1.5f));
    Run(0.1f);
    const Image image = Capture("exploding.png");

    const glm::vec3 body = Middle().GetTransform().Position() + glm::vec3(0.0f, 0.42f, 0.0f);
    EXPECT_GT(Count(image, body, 25, IsFire), 200) << "fire where the bomb stood";
    const glm::vec3 side = Side().GetTransform().Position() + glm::vec3(0.0f, 0.42f, 0.0f);
    EXPECT_GT(Count(image, side, 8, IsBombBody), 200) << "the other bomb still stands";
}

}  // namespace
}  // namespace Brewline
