/*
 * Drives the objects that follow a pointer: a camera on a rail, a panning camera, an on-screen
 * joystick and a cursor picture. The first three are fed by hand through InputManager's touch
 * methods and answer within the call, so their tests read the result right after it with no engine
 * step between. The cursor follows the mouse state instead, and its test steps the engine after
 * each change. Consumers holds the engine, the hub and the helpers that make a configured camera;
 * Stick builds the joystick on top of it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Mouse.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "services/InputManager.h"
#include "toolkit/CameraLerp.h"
#include "toolkit/CameraPan.h"
#include "toolkit/CursorScript.h"
#include "toolkit/Joystick.h"

namespace Trellis {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Shared by the screen's size and Drag, so that a pan of 1 is exactly 800 pixels.
constexpr float kScreenHeight = 800.0f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Consumers : public ::testing::Test {
protected:
    Consumers() { Platform::Screen::SetSize(400, static_cast<int>(kScreenHeight)); }

    // A drag by `pan` (in the hub's screen heights) from the screen's centre.
    void Drag(glm::vec2 pan) {
        // No TouchUp follows, so the next Drag begins with a fresh TouchDown. The end may lie off
        // the screen: a pan of (1, 2) moves the finger to (1000, 2000), and the full distance
        // counts.
        hub.TouchDown({200, 400});
        hub.TouchMove(glm::vec2(200, 400) + pan * kScreenHeight);
    }

    // Init comes last since it works from the position and the fields: the rail's start, at t = 0,
    // is (1, 2, 3). It is called by hand, so a test can drag at once.
    CameraLerp& Lerp(glm::vec3 direction, float length, float t = 0.0f) {
        auto& lerp = engine.CreateObject("Rail").AddComponent<CameraLerp>();
        lerp.GetTransform().SetPosition({1, 2, 3});
        lerp._direction = direction;
        lerp._length = length;
        lerp._t = t;
        lerp.Init();
        return lerp;
    }

    CameraPan& Pan(bool lockX, bool lockY) {
        auto& pan = engine.CreateObject("Pan").AddComponent<CameraPan>();
        pan.GetTransform().SetPosition({5, 10, -5});
        pan._lockX = lockX;
        pan._lockY = lockY;
        pan.Init();
        return pan;
    }

    Platform::Engine engine;
    InputManager& hub = engine.CreateObject("InputManager").AddComponent<InputManager>();
};

TEST_F(Consumers, WithoutAProducerThePointerMovesNothing) {
    CameraLerp& lerp = Lerp({1, 0, 0}, 4, 0.5f);
    CameraPan& pan = Pan(false, false);
    // Read back rather than assumed, since t = 0.5 is not the rail's start.
    const glm::vec3 lerpAt = lerp.GetTransform().Position();
    // The raw pointer is pressed and moved across frames, but nothing here passes it on to the hub
    // as touches.
    Platform::Pointer::Press({10, 10});
    engine.Step(kDt);
    Platform::Pointer::MoveTo({300, 700});
    engine.Step(kDt);
    ExpectNear(lerp.GetTransform().Position(), lerpAt);
    ExpectNear(pan.GetTransform().Position(), {5, 10, -5});
}

TEST_F(Consumers, ARailWithoutLengthOrDirectionNeverMoves) {
    struct Case {
        const char* what;
        glm::vec3 direction;
        float length;
    };
    // The object must stay at its start although t is 0.3, and however far the drag goes in either
    // direction.
    for (const Case& c : {Case{"length 0", {0, 0, 1}, 0}, Case{"zero direction", {0, 0, 0}, 5},
                          Case{"a direction below 0.00001", {0, 0.000001f, 0}, 5}}) {
        SCOPED_TRACE(c.what);
        CameraLerp& lerp = Lerp(c.direction, c.length, 0.3f);
        for (const float pan : {-0.5f, 0.8f, -3.0f}) {
            Drag({pan, 0});
            ExpectNear(lerp.GetTransform().Position(), {1, 2, 3});
        }
        engine.DestroyImmediate(lerp.Object());
    }
}

TEST_F(Consumers, TheRailFollowsTheSidewaysDragWithinItsEnds) {
    // The direction is normalised: (0, 0, 2) with length 4 ends at z = 7, not 11. A leftward drag
    // raises t, and at t = 0.75 z is 3 + 0.75 × 4 = 6.
    CameraLerp& lerp = Lerp({0, 0, 2}, 4, 0.25f);
    lerp._panPower = 2.0f;
    Drag({-0.25f, 0.4f});  // t = 0.25 + 0.25 × 2; the vertical drag does not count
    ExpectNear(lerp.GetTransform().Position(), {1, 2, 6});
    Drag({-1.0f, 0});  // from 0.75, far past the end
    EXPECT_EQ(lerp._t, 1.0f);
    ExpectNear(lerp.GetTransform().Position(), {1, 2, 7});
    Drag({3.0f, 0});  // from 1, far past the start
    EXPECT_EQ(lerp._t, 0.0f);
    ExpectNear(lerp.GetTransform().Position(), {1, 2, 3});
}

TEST_F(Consumers, UpdateStartEndPointsJumpsToTheOldStartAndRailsFromThere) {
    CameraLerp& lerp = Lerp({1, 0, 0}, 2, 0.5f);
    lerp.OnValidate();
    ExpectNear(lerp.GetTransform().Position(), {2, 2, 3});
    // Moving the object by hand must not move the rail: the points are worked out from the old
    // start, so (9, 9, 9) leaves no trace.
    lerp.GetTransform().SetPosition({9, 9, 9});
    lerp.UpdateStartEndPoints();
    EXPECT_EQ(lerp._t, 0.0f);
    ExpectNear(lerp.GetTransform().Position(), {1, 2, 3});
    ExpectNear(lerp._a, {1, 2, 3});
    ExpectNear(lerp._b, {3, 2, 3});
}

TEST_F(Consumers, PanMovesAgainstTheDragOnTheGroundWithLockedAxesStill) {
    struct Case {
        const char* what;
        bool lockX;
        bool lockY;
        glm::vec3 moved;
    };
    // The drag's x moves the object along world x and its y along world z, both reversed, so
    // locking y holds z still. The height stays at 10.
    for (const Case& c :
         {Case{"no lock", false, false, {-1, 0, -2}}, Case{"x locked", true, false, {0, 0, -2}},
          Case{"y locked", false, true, {-1, 0, 0}}, Case{"both locked", true, true, {0, 0, 0}}}) {
        SCOPED_TRACE(c.what);
        CameraPan& pan = Pan(c.lockX, c.lockY);
        Drag({1, 2});
        ExpectNear(pan.GetTransform().Position(), glm::vec3(5, 10, -5) + c.moved);
        engine.DestroyImmediate(pan.Object());
    }
}

TEST_F(Consumers, EachPanDragStartsWhereTheObjectStoodAtItsPointerDown) {
    CameraPan& pan = Pan(false, false);
    pan._panPower = 0.5f;
    Drag({1, 0});
    Drag({0, 1});
    // The second drag adds to the first: x keeps its -0.5 while z gains its own. Starting again
    // from the place at Init would put x back at 5.
    ExpectNear(pan.GetTransform().Position(), {4.5f, 10, -5.5f});
}

class Stick : public Consumers {
protected:
    Stick() {
        // Replaces the size that Consumers set. Drag still scales by 800, so the stick tests give
        // pixel positions directly.
        Platform::Screen::SetSize(414, 896);
        Platform::SceneObject& base = engine.CreateObject("Joystick");
        base.AddComponent<Platform::RectTransform>();
        graphics.AddComponent<Platform::RectTransform>();
        knob.AddComponent<Platform::RectTransform>();
        joystick = &base.AddComponent<ArcadeIdle::Joystick>();
        joystick->_parent = &graphics;
        joystick->_circle = knob.GetComponent<Platform::RectTransform>();
        engine.Step(kDt);
        rect = base.GetComponent<Platform::RectTransform>();
    }

    Platform::SceneObject& graphics = engine.CreateObject("Graphics");
    Platform::SceneObject& knob = graphics.CreateChild("Knob");
    ArcadeIdle::Joystick* joystick = nullptr;
    Platform::RectTransform* rect = nullptr;
};

TEST_F(Stick, ShowsTheBaseAtTheFingerInCanvasUnitsAndHidesOnUp) {
    EXPECT_FALSE(graphics.ActiveSelf()) << "hidden from the start";
    hub.TouchDown({207, 448});
    EXPECT_TRUE(graphics.ActiveSelf());
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(414, 896));
    hub.TouchDown({414, 0});
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(828, 0));
    hub.TouchUp();
    EXPECT_FALSE(graphics.ActiveSelf());
}

// On this screen a pixel is two canvas units.
TEST_F(Stick, TheKnobFollowsTheFingerWithinAHundredUnits) {
    hub.TouchDown({100, 100});
    hub.TouchMove({100 + 18, 100 + 24});  // 60 units away
    EXPECT_NEAR(knob.GetComponent<Platform::RectTransform>()->AnchoredPosition().x, 36, 1e-3f);
    EXPECT_NEAR(knob.GetComponent<Platform::RectTransform>()->AnchoredPosition().y, 48, 1e-3f);
    // The offset of (180, 240) units is 300 long and is scaled by 100 / 300, which keeps its
    // direction and gives (60, 80).
    hub.TouchMove({100 + 90, 100 + 120});  // 300 units away
    EXPECT_NEAR(knob.GetComponent<Platform::RectTransform>()->AnchoredPosition().x, 60, 1e-3f);
    EXPECT_NEAR(knob.GetComponent<Platform::RectTransform>()->AnchoredPosition().y, 80, 1e-3f);
}

TEST(Cursor, FollowsTheMouseAndShowsTheClickPictureWhileTheButtonIsDown) {
    Platform::Engine engine;
    auto& cursor = engine.CreateObject("Cursor").AddComponent<CursorScript>();
    cursor._image = &cursor.Object().AddComponent<Platform::UIImage>();
    cursor._default = std::make_shared<Platform::Sprite>();
    cursor._click = std::make_shared<Platform::Sprite>();
    cursor._offset = {10, -5, 1};
    cursor._image->SetSprite(cursor._default);

    Platform::Mouse::SetPosition({100, 200});
    engine.Step(kDt);
    ExpectNear(cursor.GetTransform().Position(), {110, 195, 1});
    Platform::Mouse::SetButton(Platform::MouseButton::Left, true);
    engine.Step(kDt);
    EXPECT_EQ(cursor._image->GetSprite(), cursor._click);
    // A frame with no new press must not bring the default picture back.
    engine.Step(kDt);
    EXPECT_EQ(cursor._image->GetSprite(), cursor._click) << "held";
    Platform::Mouse::SetButton(Platform::MouseButton::Left, false);
    engine.Step(kDt);
    EXPECT_EQ(cursor._image->GetSprite(), cursor._default);
}

}  // namespace
}  // namespace Trellis
