// Draws the shipped models through the real OpenGL renderer (offscreen video driver) at the
// portrait reference aspect: the 17 coffee kinds side by side, the box models, and the board
// fixture dressed with ground, belt and background. The pictures land in
// build/<preset>/test-output/looks for a person to look at; the checks are what a player needs
// of them: each kind tells apart from every other in grey, and the board shows its pieces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board/CoffeeType.h"
#include "game/holders/CupHolder.h"
#include "platform/content/Template.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WorldText.h"
#include "platform/scene/SceneObject.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using Platform::Color;
using Platform::Image;
using Platform::SceneObject;

// The canvas reference size: the portrait frame the game is laid out for.
constexpr int kWidth = 828;
constexpr int kHeight = 1792;
constexpr Color kBackdrop{0.96f, 0.87f, 0.76f, 1.0f};

std::filesystem::path OutputDir() {
    auto dir = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "looks";
    std::filesystem::create_directories(dir);
    return dir;
}

std::string CupModelFile(std::string_view kind) {
    return "prefabs/models/cup/" + std::string(kind) + ".json";
}

float Grey(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class ModelLook : public Testing::GameLevelFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        auto backend = Platform::GlRenderBackend::Open(
            {.width = kWidth, .height = kHeight, .vsync = false}, error);
        ASSERT_TRUE(backend) << error;
        render = &engine.GetSystem<Platform::RenderSystem>();
        render->SetBackend(std::move(backend));
        Load("prefabs/board/Sun.json");
    }

    // A camera above and in front of `target`, looking down at it at `pitch` degrees.
    Platform::Camera& AimCamera(glm::vec3 target, float pitch, float halfHeight) {
        SceneObject& object = engine.CreateObject("Main Camera");
        object.SetTag(Platform::Camera::kMainCameraTag);
        const float radians = glm::radians(pitch);
        object.GetTransform().SetPosition(
            target + 30.0f * glm::vec3(0.0f, std::sin(radians), -std::cos(radians)));
        object.GetTransform().SetEulerAngles({pitch, 0.0f, 0.0f});
        auto& camera = object.AddComponent<Platform::Camera>();
        camera.SetOrthographicSize(halfHeight);
        camera.SetBackgroundColor(kBackdrop);
        return camera;
    }

    SceneObject& Load(const std::string& file) {
        return Platform::Instantiate(*library.LoadTemplate(file));
    }

    SceneObject& Place(const std::string& file, glm::vec3 position) {
        SceneObject& object = Load(file);
        object.GetTransform().SetPosition(position);
        return object;
    }

    Image Capture(const std::string& fileName) {
        engine.Step(kDt);
        const auto path = OutputDir() / fileName;
        std::string error;
        EXPECT_TRUE(render->SaveScreenshot(path, error)) << error;
        Image image = Platform::LoadImageFile(path, error);
        EXPECT_FALSE(image.IsEmpty()) << error;
        return image;
    }

    Platform::RenderSystem* render = nullptr;
};

TEST_F(ModelLook, KindsSideBySide) {
    constexpr int kColumns = 3;
    for (std::size_t i = 0; i < kCoffeeTypeCount; ++i) {
        const int row = static_cast<int>(i) / kColumns;
        const int column = static_cast<int>(i) % kColumns;
        Place(CupModelFile(kCoffeeTypeNames[i].first),
              {(static_cast<float>(column) - 1.0f) * 1.3f, 0.0f, -static_cast<float>(row) * 1.3f});
    }
    Place("prefabs/models/Cover.json", {1.3f, 0.0f, -7.8f});
    AimCamera({0.0f, 0.0f, -4.0f}, 55.0f, 4.4f);
    Image image = Capture("kinds.png");
    ASSERT_EQ(image.width, kWidth);

    // The same in grey, as a player who tells no colours apart sees it.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float grey = Grey(image.PixelAt(x, y));
            image.SetPixel(x, y, {grey, grey, grey, 1.0f});
        }
    }
    std::string error;
    EXPECT_TRUE(Platform::SavePng(image, OutputDir() / "kinds-grey.png", error)) << error;
}

// Every second box is packed: its lid must swing from behind the crate to over it. As in a
// box, each model stands under a parent that places it (its animator holds the model's own pose).
TEST_F(ModelLook, BoxesSideBySideOpenAndPacked) {
    std::vector<SceneObject*> boxes;
    for (std::size_t i = 0; i < kCoffeeTypeCount; ++i) {
        const int row = static_cast<int>(i) / 2;
        const int column = static_cast<int>(i) % 2;
        SceneObject& box = engine.CreateObject("Box");
        box.GetTransform().SetPosition(
            {(static_cast<float>(column) - 0.5f) * 2.8f, 0.0f, -static_cast<float>(row) * 2.6f});
        boxes.push_back(&Platform::Instantiate(
            *library.LoadTemplate("prefabs/models/box/" + std::string(kCoffeeTypeNames[i].first) +
                                  ".json"),
            &box));
    }
    engine.Step(kDt);  // the animators wake and take their rest pose
    for (std::size_t i = 1; i < boxes.size(); i += 2) {
        boxes[i]->GetComponent<Platform::Animator>()->SetTrigger("Pack");
    }
    Run(0.6f);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(kCoffeeTypeNames[i].first);
        const glm::vec3 crate = boxes[i]->GetTransform().Position();
        SceneObject* panel = boxes[i]->Find("Lid/Panel");
        ASSERT_TRUE(panel);
        const glm::vec3 lid = panel->GetTransform().Position() - crate;
        const bool packed = i % 2 == 1;
        EXPECT_NEAR(lid.z, packed ? 0.0f : 0.9f, 0.05f);  // the crate is 0.9 deep
        EXPECT_NEAR(lid.y, packed ? 0.46f : 0.42f, 0.05f);
    }
    AimCamera({0.0f, 0.0f, -10.4f}, 50.0f, 10.6f);
    Capture("boxes.png");
}

// Each kind alone, then in grey: every pair must differ over a good share of the cup's pixels,
// so a player who cannot tell the colours apart still tells the kinds apart.
TEST_F(ModelLook, KindsDifferInGrey) {
    Platform::Camera& camera = AimCamera({0.0f, 0.5f, 0.0f}, 55.0f, 1.1f);
    const glm::vec3 low = camera.WorldToScreenPoint({-0.45f, 0.0f, 0.0f});
    const glm::vec3 high = camera.WorldToScreenPoint({0.45f, 1.2f, 0.0f});
    std::vector<std::vector<float>> greys;
    for (const auto& [name, type] : kCoffeeTypeNames) {
        SceneObject& model = Place(CupModelFile(name), {0.0f, 0.0f, 0.0f});
        const Image image = Capture(std::string("kind-") + name + ".png");
        std::vector<float> grey;
        for (int y = kHeight - static_cast<int>(high.y); y < kHeight - static_cast<int>(low.y);
             ++y) {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                grey.push_back(Grey(image.PixelAt(x, y)));
            }
        }
        greys.push_back(std::move(grey));
        engine.DestroyImmediate(model);
    }
    ASSERT_FALSE(greys.front().empty());
    for (std::size_t a = 0; a < greys.size(); ++a) {
        for (std::size_t b = a + 1; b < greys.size(); ++b) {
            int differing = 0;
            for (std::size_t k = 0; k < greys[a].size(); ++k) {
                differing += std::abs(greys[a][k] - greys[b][k]) > 0.12f;
            }
            const float share = static_cast<float>(differing) / static_cast<float>(greys[a].size());
            EXPECT_GT(share, 0.04f) << kCoffeeTypeNames[a].first << " and "
                                    << kCoffeeTypeNames[b].first << " look alike in grey";
        }
    }
}

// The board fixture as a player sees it, with the ground, the belt, boxes and the background
// around it and one holder slot locked until level 5.
TEST_F(ModelLook, BoardFromAboveFront) {
    SceneObject& level = BuildLevel("tests/game/board/BoardLevel.json");
    BuildLevel("tests/game/looks/BoardDressing.json");
    SceneObject* lockedSlot = level.Find("HolderRow/Slot 4");
    ASSERT_TRUE(lockedSlot);
    auto* holder = lockedSlot->GetComponent<CupHolder>();
    holder->_unlockLevel = 5;
    holder->isLocked = true;
    auto& camera = *Load("prefabs/board/Camera.json").GetComponent<Platform::Camera>();
    Run(1.5f);  // the cups pop in
    const Image image = Capture("board.png");

    const auto pixelAt = [&](glm::vec3 world) {
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        return image.PixelAt(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    const Color tile = pixelAt({-0.5f, 0.02f, 2.0f});  // between four cells: ground
    for (const char* cell : {"Board/Cell 0 0/Cup", "Board/Cell 3 2/Cup"}) {
        SCOPED_TRACE(cell);
        SceneObject* cup = level.Find(cell);
        ASSERT_TRUE(cup);
        const Color top = pixelAt(cup->GetTransform().Position() + glm::vec3(0.0f, 0.7f, 0.0f));
        EXPECT_GT(std::abs(Grey(top) - Grey(tile)), 0.1f) << "the cup does not show on its tile";
    }
    ASSERT_TRUE(holder->_unlockLevelText);
    EXPECT_EQ(holder->_unlockLevelText->Text(), "LVL 5");
    EXPECT_TRUE(lockedSlot->Find("Lock")->ActiveInHierarchy());

    // A close look at the cups and the holder row, for the eye only.
    camera.SetOrthographicSize(3.6f);
    camera.GetTransform().SetPosition(camera.GetTransform().Position() +
                                      glm::vec3(0.0f, 0.0f, 1.8f));
    Capture("board-closeup.png");
}

// The shipped level template in the game's camera and light, after its first box has arrived.
TEST_F(ModelLook, LevelTemplateInTheGameCamera) {
    SceneObject& level = Load("prefabs/LevelTemplate.json");
    auto& camera = *Load("prefabs/board/Camera.json").GetComponent<Platform::Camera>();
    Run(1.5f);
    // Two cups in the box at the station, where its spots put them, to see that they fit.
    for (const char* spot : {"Boxes/Box 0/Spots/Spot 0", "Boxes/Box 0/Spots/Spot 1"}) {
        SceneObject* place = level.Find(spot);
        ASSERT_TRUE(place);
        Platform::Instantiate(*library.LoadTemplate(CupModelFile("Latte")), place);
    }
    const Image image = Capture("level.png");

    const auto pixelAt = [&](glm::vec3 world) {
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        return image.PixelAt(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    // The box at the station shows its kind's colour on the open lid behind it.
    SceneObject* station = level.Find("Boxes/Box 0");
    ASSERT_TRUE(station);
    const Color lid = pixelAt(station->GetTransform().Position() + glm::vec3(0.6f, 0.42f, 0.9f));
    const Color floor = pixelAt({-3.3f, -0.4f, 5.6f});  // left of the board
    EXPECT_GT(
        std::abs(Grey(lid) - Grey(floor)) + std::abs(lid.r - floor.r) + std::abs(lid.b - floor.b),
        0.1f);
}

}  // namespace
}  // namespace Brewline
