// The tap route: the UI first, then the main camera's ray, physics' first hit and OnTap.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/TapRouter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITestScene.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kDt = 1.0f / 60.0f;

class TapCounter final : public Behaviour {
public:
    int taps = 0;
    void OnTap() override { ++taps; }
};

Camera& AddCamera(Engine& engine, glm::vec3 position, glm::vec3 eulerAngles) {
    SceneObject& object = engine.CreateObject("Main Camera");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(eulerAngles);
    return object.AddComponent<Camera>();
}

using TapAlongTest = PhysicsTest::PhysicsTest;

TEST_F(TapAlongTest, TheFirstColliderOnTheRayHasEveryBehaviourOfItsObjectTappedTriggersIncluded) {
    SceneObject& bomb = Volume("Bomb", {3, 0, 0});
    bomb.AddComponent<::PhysicsTest::Recorder>(log);
    bomb.SetActive(true);
    Box("Floor", {3, -1, 0});
    auto& router = engine.GetSystem<TapRouter>();

    Collider* tapped = router.TapAlong({{3, 10, 0}, {0, -1, 0}});
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(&tapped->Object(), &bomb);
    EXPECT_THAT(log, ElementsAre("tap:Bomb", "tap:Bomb"));

    log.clear();
    EXPECT_EQ(router.TapAlong({{3, 10, 0}, {0, 1, 0}}), nullptr);
    EXPECT_THAT(log, IsEmpty());
}

// Throws from OnTap and OnTriggerEnter, as a faulty game piece would.
class ThrowingHandler final : public Behaviour {
public:
    void OnTap() override { throw std::runtime_error("no holder row"); }
    void OnTriggerEnter(Collider& /*other*/) override { throw std::runtime_error("no holder row"); }
};

TEST_F(TapAlongTest, AFaultyTapOrTriggerHandlerIsLoggedOnceAndDisabledAndTheOthersStillHear) {
    struct Case {
        std::string hook;
        bool overFloor;  // the volume switched on over a collider enters it
        std::vector<std::string> heard;
        float x;  // apart from the other case's objects
    };
    for (const Case& c : {Case{"OnTap", false, {"tap:Bomb", "tap:Bomb"}, 3.0f},
                          Case{"OnTriggerEnter", true, {"Bomb<-Floor", "Floor<-Bomb"}, 20.0f}}) {
        SCOPED_TRACE(c.hook);
        LogCapture captured;
        log.clear();
        SceneObject& bomb = Volume("Bomb", {c.x, 0, 0});
        auto& faulty = bomb.AddComponent<ThrowingHandler>();
        bomb.SetActive(true);
        if (c.overFloor) {
            Box("Floor", {c.x, -1, 0});
        }
        engine.Step(kDt);
        if (!c.overFloor) {
            for (int tap = 0; tap < 2; ++tap) {
                engine.GetSystem<TapRouter>().TapAlong({{c.x, 10, 0}, {0, -1, 0}});
            }
        }
        EXPECT_EQ(captured.Count("failed"), 1);
        EXPECT_EQ(captured.Count("Bomb: "), 1);
        EXPECT_EQ(captured.Count("ThrowingHandler." + c.hook +
                                 " failed: no holder row; the behaviour is disabled"),
                  1);
        EXPECT_FALSE(faulty.Enabled());
        EXPECT_EQ(log, c.heard);
    }
}

// Tapping a world point (as gameplay tests tap objects by name) looks along the main camera:
// what stands in front of the point in the camera's view takes the tap.
TEST(WorldPointTap, GoesAlongTheMainCameraRayOrStraightDownWithoutACamera) {
    Engine engine;
    const auto addBox = [&engine](const char* name, glm::vec3 position,
                                  glm::vec3 size) -> TapCounter& {
        SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object.AddComponent<TapCounter>();
    };
    TapCounter& low = addBox("Low", {0.0f, 0.25f, 0.0f}, glm::vec3(0.5f));
    TapCounter& wall =
        addBox("Wall", {0.0f, 1.5f, -2.0f}, {4.0f, 3.0f, 0.2f});  // nearer the camera
    auto& router = engine.GetSystem<TapRouter>();
    engine.Step(kDt);

    router.TapAt({0.0f, 0.25f, 0.0f});
    EXPECT_EQ(low.taps, 1);  // no camera: from above
    EXPECT_EQ(router.TapScreenPoint({100.0f, 100.0f}), nullptr) << "no camera, no screen taps";

    AddCamera(engine, {0.0f, 6.0f, -10.0f}, {30.0f, 0.0f, 0.0f});
    router.TapAt({0.0f, 0.25f, 0.0f});
    EXPECT_EQ(low.taps, 1);
    EXPECT_EQ(wall.taps, 1);
}

TEST(UIFirst, ATapNoUITakesReachesTheColliderBelowThePointerAndOneOnAButtonDoesNot) {
    Testing::UITestScene scene;
    // Looking down on the XZ plane, 100 screen pixels per world unit, the screen's centre
    // (207, 448) over (2.07, 1.48): screen x = 207 + 100 (x - 2.07), y = 448 + 100 (z - 1.48).
    AddCamera(scene.engine, {2.07f, 10.0f, 1.48f}, {90.0f, 0.0f, 0.0f}).SetOrthographicSize(4.48f);
    // A 2 x 2 board piece under screen x 107..307, y 498..698.
    SceneObject& piece = scene.engine.CreateObject("Piece");
    piece.GetTransform().SetPosition({2.07f, 0.0f, 2.98f});
    piece.AddComponent<BoxCollider>(BoxCollider::Def{.size = {2, 1, 2}});
    auto& counter = piece.AddComponent<TapCounter>();
    // A button (canvas factor 0.5) over the piece's lower left quarter: x 107..207, y 498..598.
    SceneObject& buttonObject =
        scene.Element("Button", {.position = {-100, 200}, .size = {200, 200}});
    buttonObject.AddComponent<UIImage>();
    int clicks = 0;
    buttonObject.AddComponent<Button>().OnClick.Subscribe([&clicks] { ++clicks; });
    scene.engine.Step(kDt);

    scene.Tap({157, 548});  // over the button and the piece
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter.taps, 0);
    scene.Tap({257, 650});  // over the piece only
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter.taps, 1);
    scene.Tap({257, 300});  // over nothing (where the piece would be were rows counted downwards)
    EXPECT_EQ(counter.taps, 1);
}

}  // namespace
}  // namespace Platform
