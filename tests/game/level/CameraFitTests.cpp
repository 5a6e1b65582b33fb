#include "game/level/CameraFit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boxline/BoxController.h"
#include "game/holders/CupHolder.h"
#include "levels/StagelessLevel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {
namespace {

// A camera looking straight down (its up axis is world +Z, its right world +X) from above the
// origin, on a view half as wide as it is high.
const glm::quat kDown = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
constexpr float kAspect = 0.5f;
const Framing kFraming{.margin = 0.05f, .topInset = 0.2f, .bottomInset = 0.1f};

TEST(FitOrthographic, AWideContentFillsTheWidthLessTheMarginsInTheBandsMiddle) {
    const Platform::Bounds content{{2.0f, 0.0f, 3.0f}, {12.0f, 1.0f, 5.0f}};
    const OrthographicView view =
        FitOrthographic(content, kDown, {0.0f, 20.0f, 0.0f}, kAspect, kFraming);
    const float viewWidth = 2.0f * view.size * kAspect;
    EXPECT_NEAR(10.0f / viewWidth, 0.9f, 1e-5f);
    EXPECT_NEAR(view.position.x, 7.0f, 1e-5f) << "centred across";
    EXPECT_NEAR(view.position.y, 20.0f, 1e-5f) << "never moved along the view";
    // The band runs from 0.1 to 0.8 of the height: its middle lies 0.05 of the height below the
    // view's middle, where the content's middle must show.
    const float viewHeight = 2.0f * view.size;
    EXPECT_NEAR(4.0f - view.position.z, -0.05f * viewHeight, 1e-4f);
}

TEST(FitOrthographic, ATallContentWidensTheViewToFitTheBand) {
    const Platform::Bounds content{{-1.0f, 0.0f, -10.0f}, {1.0f, 0.0f, 10.0f}};
    const OrthographicView view = FitOrthographic(content, kDown, {}, kAspect, kFraming);
    const float band = 2.0f * view.size * 0.7f;
    EXPECT_NEAR(band, 20.0f, 1e-4f) << "the content's depth fills the band";
}

}  // namespace
}  // namespace Brewline

namespace Brewline {
namespace {

// The pieces of a level as built, asleep: reading them needs no lifecycle. A cup in a nested
// group and a bomb on an inactive branch still count; a box line counts by its serving station
// with the box's size; anything else (here a holder row's own object) counts for nothing.
TEST(CameraFitContent, ThePiecesAndTheServingStationBoundTheLevel) {
    Platform::Engine engine;
    Platform::SceneObject& root = engine.CreateObject("Level");
    root.SetActive(false);
    const auto& level = root.AddComponent<Trellis::StagelessLevel>();
    auto place = [](Platform::SceneObject& object, glm::vec3 position) -> Platform::SceneObject& {
        object.GetTransform().SetPosition(position);
        return object;
    };
    place(root.CreateChild("Group").CreateChild("Cup"), {-4, 0, 1}).AddComponent<Coffee>();
    Platform::SceneObject& hidden = root.CreateChild("Hidden");
    hidden.SetActive(false);
    place(hidden.CreateChild("Bomb"), {3, 0, -2}).AddComponent<Bomb>();
    place(root.CreateChild("Slot"), {0, 0, -6}).AddComponent<CupHolder>();
    place(root.CreateChild("Row"), {50, 50, 50});
    Platform::SceneObject& station = place(root.CreateChild("Station"), {1, 0, 8});
    root.CreateChild("Line").AddComponent<BoxController>().lines.push_back(&station.GetTransform());

    CameraFit fit;
    const Platform::Bounds content = fit.ContentOf(level);

    const glm::vec3 piece = fit.pieceHalfSize;
    const glm::vec3 box = fit.boxHalfSize;
    EXPECT_EQ(content.min, glm::vec3(-4.0f - piece.x, -std::max(piece.y, box.y), -6.0f - piece.z));
    EXPECT_EQ(content.max, glm::vec3(3.0f + piece.x, std::max(piece.y, box.y), 8.0f + box.z));
}

}  // namespace
}  // namespace Brewline
