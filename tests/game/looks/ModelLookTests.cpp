// Draws the shipped models through the real OpenGL renderer (offscreen video driver) at the
// portrait reference aspect: the 17 coffee kinds side by side, the box models, and the board
// fixture dressed with ground, belt and background. The pictures land in
// build/<preset>/test-output/looks for a person to look at; the checks are what a player needs
// of them: every kind shows and tells apart from every other, in colour side by side and in grey
// alone, and the board shows its pieces, close up too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

float GreyStep(const Color& a, const Color& b) {
    return std::abs(Grey(a) - Grey(b));
}

float ColourStep(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The share of places at which two pixel runs of one length differ by more than `least`.
template <typename Step>
float ShareDiffering(const std::vector<Color>& a, const std::vector<Color>& b, Step step,
                     float least) {
    int differing = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        differing += step(a[k], b[k]) > least;
    }
    return static_cast<float>(differing) / static_cast<float>(a.size());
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

    // The pixels of the screen rectangle that two world points span, row by row.
    static std::vector<Color> PixelsBetween(const Image& image, const Platform::Camera& camera,
                                            glm::vec3 low, glm::vec3 high) {
        const glm::vec3 a = camera.WorldToScreenPoint(low);
        const glm::vec3 b = camera.WorldToScreenPoint(high);
        std::vector<Color> pixels;
        for (int y = image.height - static_cast<int>(b.y); y < image.height - static_cast<int>(a.y);
             ++y) {
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                pixels.push_back(image.PixelAt(x, y));
            }
        }
        return pixels;
    }
    // The pixel that shows `world` (screen rows count from the bottom, image rows from the top).
    static Color PixelShowing(const Image& image, const Platform::Camera& camera, glm::vec3 world) {
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        return image.PixelAt(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }
    // Where a cup standing at `base` shows: its width and its height.
    static std::vector<Color> CupPixels(const Image& image, const Platform::Camera& camera,
                                        glm::vec3 base) {
        return PixelsBetween(image, camera, base + glm::vec3(-0.45f, 0.0f, 0.0f),
                             base + glm::vec3(0.45f, 1.2f, 0.0f));
    }

    Platform::RenderSystem* render = nullptr;
};

// The 17 kinds and the cover in one picture, as the board shows them together: each stands
// out from the backdrop where it was placed, and each pair tells apart in colour.
TEST_F(ModelLook, KindsSideBySide) {
    constexpr int kColumns = 3;
    std::vector<glm::vec3> places;
    for (std::size_t i = 0; i < kCoffeeTypeCount; ++i) {
        const int row = static_cast<int>(i) / kColumns;
        const int column = static_cast<int>(i) % kColumns;
        places.push_back(
            {(static_cast<float>(column) - 1.0f) * 1.3f, 0.0f, -static_cast<float>(row) * 1.3f});
        Place(CupModelFile(kCoffeeTypeNames[i].first), places.back());
    }
    const glm::vec3 coverPlace{1.3f, 0.0f, -7.8f};
    Place("prefabs/models/Cover.json", coverPlace);
    const Platform::Camera& camera = AimCamera({0.0f, 0.0f, -4.0f}, 55.0f, 4.4f);
    const Image image = Capture("kinds.png");
    ASSERT_EQ(image.width, kWidth);

    const auto standsOut = [&](glm::vec3 place) {
        const std::vector<Color> pixels = CupPixels(image, camera, place);
        return ShareDiffering(pixels, std::vector<Color>(pixels.size(), kBackdrop), ColourStep,
                              0.05f);
    };
    EXPECT_GT(standsOut(coverPlace), 0.5f) << "the cover";
    std::vector<std::vector<Color>> kinds;
    for (std::size_t i = 0; i < kCoffeeTypeCount; ++i) {
        EXPECT_GT(standsOut(places[i]), 0.3f) << kCoffeeTypeNames[i].first << " is missing";
        kinds.push_back(CupPixels(image, camera, places[i]));
    }
    for (std::size_t a = 0; a < kinds.size(); ++a) {
        for (std::size_t b = a + 1; b < kinds.size(); ++b) {
            EXPECT_GT(ShareDiffering(kinds[a], kinds[b], ColourStep, 0.12f), 0.15f)
                << kCoffeeTypeNames[a].first << " and " << kCoffeeTypeNames[b].first
                << " look alike side by side";
        }
    }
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
    const Platform::Camera& camera = AimCamera({0.0f, 0.5f, 0.0f}, 55.0f, 1.1f);
    std::vector<std::vector<Color>> kinds;
    for (const auto& [name, type] : kCoffeeTypeNames) {
        SceneObject& model = Place(CupModelFile(name), {0.0f, 0.0f, 0.0f});
        const Image image = Capture(std::string("kind-") + name + ".png");
        kinds.push_back(CupPixels(image, camera, {0.0f, 0.0f, 0.0f}));
        engine.DestroyImmediate(model);
    }
    ASSERT_FALSE(kinds.front().empty());
    for (std::size_t a = 0; a < kinds.size(); ++a) {
        for (std::size_t b = a + 1; b < kinds.size(); ++b) {
            EXPECT_GT(ShareDiffering(kinds[a], kinds[b], GreyStep, 0.12f), 0.04f)
                << kCoffeeTypeNames[a].first << " and " << kCoffeeTypeNames[b].first
                << " look alike in grey";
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

    const auto pixelAt = [&](glm::vec3 world) { return PixelShowing(image, camera, world); };
    const Color tile = pixelAt({-0.5f, 0.02f, 2.0f});  // between four cells: ground
    for (const char* cell : {"Board/Cell 0 0/Cup", "Board/Cell 3 2/Cup"}) {
        SCOPED_TRACE(cell);
        SceneObject* cup = level.Find(cell);
        ASSERT_TRUE(cup);
        const Color top = pixelAt(cup->GetTransform().Position() + glm::vec3(0.0f, 0.7f, 0.0f));
        EXPECT_GT(std::abs(Grey(top) - Grey(tile)), 0.1f) << "the cup does not show on its tile";
    }
    ASSERT_TRUE(holder->_unlockLevelText);
    EXPECT_EQ(holder->_unlockLevelText->Text(), "LVL 6");
    EXPECT_TRUE(lockedSlot->Find("Lock")->ActiveInHierarchy());

    // Close up, the locked slot shows its lock and its label over it where the open slot beside
    // it shows its bare ring and the walkway.
    camera.SetOrthographicSize(3.6f);
    camera.GetTransform().SetPosition(camera.GetTransform().Position() +
                                      glm::vec3(0.0f, 0.0f, 1.8f));
    const Image close = Capture("board-closeup.png");
    SceneObject* openSlot = level.Find("HolderRow/Slot 3");
    ASSERT_TRUE(openSlot);
    const glm::vec3 beside =
        openSlot->GetTransform().Position() - lockedSlot->GetTransform().Position();
    const glm::vec3 lock = lockedSlot->Find("Lock")->GetTransform().Position();
    const glm::vec3 label = holder->_unlockLevelText->Object().GetTransform().Position();
    const glm::vec3 labelHalf{0.35f, 0.0f, 0.12f};
    EXPECT_GT(
        ColourStep(PixelShowing(close, camera, lock), PixelShowing(close, camera, lock + beside)),
        0.2f)
        << "no lock shows";
    EXPECT_GT(ShareDiffering(PixelsBetween(close, camera, label - labelHalf, label + labelHalf),
                             PixelsBetween(close, camera, label + beside - labelHalf,
                                           label + beside + labelHalf),
                             ColourStep, 0.1f),
              0.1f)
        << "no label shows";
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

    const auto pixelAt = [&](glm::vec3 world) { return PixelShowing(image, camera, world); };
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
