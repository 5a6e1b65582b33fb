/*
 * Checks who receives a tap when controls overlap, are switched off, are hidden or change during a
 * press, and when a toggle reports a change. The pointer fixture puts two overlapping buttons in
 * front of a ground collider seen by a camera. Button listeners and the ground's tap handler write
 * to one shared journal, so comparing the whole journal shows both who heard a tap and that nobody
 * else did. Taps go through the test scene, or as separate press and release calls with an engine
 * step after each when the state in between matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIImage.h"

using Platform::Button;
using Platform::SceneObject;
using Testing::RectDef;
using Testing::UITestScene;

namespace {

// Screen 414 x 896 at factor 0.5. "Back" covers canvas x -200..0 around the centre, "Front"
// (drawn later, so on top) x -100..100: they overlap between -100 and 0.
constexpr glm::vec2 kOverlap{207 - 25, 448};
// 75 pixels left of centre is canvas x -150, inside Back's -200 to 0 but left of Front, which
// begins at -100. By the same reckoning kOverlap is at -50 and kFrontOnly at 50. The last point,
// near the bottom left corner, misses both buttons and meets only the ground.
constexpr glm::vec2 kBackOnly{207 - 75, 448};
constexpr glm::vec2 kFrontOnly{207 + 25, 448};
constexpr glm::vec2 kNothing{20, 20};

// Writes "world" into a journal for each tap its object receives.
class WorldJournal final : public Platform::Behaviour {
public:
    explicit WorldJournal(std::vector<std::string>& journal) : _journal(journal) {}
    void OnTap() override { _journal.push_back("world"); }

private:
    std::vector<std::string>& _journal;
};

// Holds the world, the two buttons and the journal they all write to. The back and front pointers
// are borrowed: the objects belong to the scene, so a pointer must not be used once a test has
// destroyed its button.
class PointerRouting : public ::testing::Test {
protected:
    PointerRouting() {
        // The world behind the UI: ground under the whole view of a camera looking down.
        SceneObject& eye = scene.engine.CreateObject("Main Camera");
        // Ten units up and turned 90 degrees about x, the camera faces straight down on the
        // ground, so a tap that the UI lets through lands on the collider.
        eye.GetTransform().SetPosition({0, 10, 0});
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        eye.AddComponent<Platform::Camera>();
        SceneObject& ground = scene.engine.CreateObject("Ground");
        ground.AddComponent<Platform::BoxCollider>(
            Platform::BoxCollider::Def{.size = {100, 1, 100}});
        ground.AddComponent<WorldJournal>(journal);
        // The order of these two calls matters: siblings are drawn in the order they are added, so
        // Front ends up on top.
        back = &AddButton("Back", {.position = {-100, 0}, .size = {200, 100}});
        front = &AddButton("Front", {.position = {0, 0}, .size = {200, 100}});
    }

    Button& AddButton(const std::string& name, const RectDef& def) {
        SceneObject& object = scene.Element(name, def);
        object.AddComponent<Platform::UIImage>();
        auto& button = object.AddComponent<Button>();
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time of the click. This listener is subscribed before any that a test adds.
        button.OnClick.Subscribe([this, name] { journal.push_back(name); });
        return button;
    }

    std::vector<std::string> TapAt(glm::vec2 point) {
        // Each result holds only what this tap caused, so a test can tap several times in a row.
        journal.clear();
        scene.Tap(point);
        return journal;
    }

    using Clicks = std::vector<std::string>;
    UITestScene scene;
    Button* back = nullptr;
    Button* front = nullptr;
    std::vector<std::string> journal;
};

TEST_F(PointerRouting, TheTopmostElementTakesTheTapAndNothingBehindItHearsOfIt) {
    EXPECT_EQ(TapAt(kOverlap), Clicks{"Front"});
    EXPECT_EQ(TapAt(kBackOnly), Clicks{"Back"});
    EXPECT_EQ(TapAt(kFrontOnly), Clicks{"Front"});
    // The ground does hear taps where no UI lies, which gives meaning to its silence in the three
    // cases above.
    EXPECT_EQ(TapAt(kNothing), Clicks{"world"});
}

// One way of altering the front button, with the journal expected afterwards. An empty list means
// the tap was taken and nobody was told. The name becomes part of the test's name, so it must be
// unique and limited to letters and digits.
struct FrontVariant {
    const char* name;
    std::function<void(Button& front)> change;
    std::vector<std::string> overlapTap;  // who hears a tap where both buttons are
};

// GoogleTest finds this overload by its name and uses it to print the parameter; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const FrontVariant& v, std::ostream* os) {
    *os << v.name;
}

class FrontButtonVariants : public PointerRouting,
                            public ::testing::WithParamInterface<FrontVariant> {};

// A front element that cannot click still takes the tap (it is drawn there); one that is gone
// or lets the pointer through leaves the tap to what lies behind.
TEST_P(FrontButtonVariants, DecideWhoHearsATapOnTheOverlap) {
    // The change is made before the press, so the whole tap meets the altered button.
    GetParam().change(*front);
    EXPECT_EQ(TapAt(kOverlap), GetParam().overlapTap);
}

// The cases fall into two groups. Disabling the button component or its interaction leaves the
// image in place, so the tap stops there. Hiding the object, shrinking it to nothing or taking its
// graphic out of raycasts opens the way to Back.
INSTANTIATE_TEST_SUITE_P(
    Front, FrontButtonVariants,
    ::testing::Values(
        FrontVariant{"NotInteractable", [](Button& b) { b.SetInteractable(false); }, {}},
        FrontVariant{"ComponentDisabled", [](Button& b) { b.SetEnabled(false); }, {}},
        FrontVariant{"ObjectInactive", [](Button& b) { b.Object().SetActive(false); }, {"Back"}},
        FrontVariant{"ScaledToZero",
                     [](Button& b) { b.GetTransform().SetLocalScale(glm::vec3(0)); },
                     {"Back"}},
        FrontVariant{
            "NotARaycastTarget",
            [](Button& b) { b.GetComponent<Platform::UIImage>()->SetRaycastTarget(false); },
            {"Back"}},
        FrontVariant{"GroupNotInteractable",
                     [](Button& b) {
                         // The group blocks the click but its graphics still stop the pointer,
                         // just as with the button's own switch.
                         b.Object().AddComponent<Platform::CanvasGroup>().SetInteractable(false);
                     },
                     {}},
        FrontVariant{"GroupLetsThePointerThrough",
                     [](Button& b) {
                         // Here the graphics stay visible but no longer count for the pointer, so
                         // Back hears the tap.
                         b.Object().AddComponent<Platform::CanvasGroup>().SetBlocksRaycasts(false);
                     },
                     {"Back"}}),
    [](const auto& variant) { return std::string(variant.param.name); });

TEST_F(PointerRouting, ANonInteractableButtonStillKeepsTheTapFromTheWorld) {
    back->SetInteractable(false);
    // Empty means that neither the button nor the ground heard it. Once the object is inactive,
    // the same point reaches the ground.
    EXPECT_EQ(TapAt(kBackOnly), Clicks{});
    back->Object().SetActive(false);
    EXPECT_EQ(TapAt(kBackOnly), Clicks{"world"});
}

TEST_F(PointerRouting, PressAndReleaseMustBeOverTheSameControl) {
    // Press and release are sent apart, each followed by a step, so that the held state can be
    // examined in between.
    scene.pointer.PointerDown(kBackOnly);
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.ui.Pressed(), back);
    EXPECT_TRUE(back->IsPressed());
    EXPECT_EQ(back->GetComponent<Platform::UIImage>()->Tint(), back->Colors().pressed);

    // The release happens over a usable button, yet Front must not click because the press did not
    // begin there, and Back must not because the pointer has left it.
    scene.pointer.PointerUp(kFrontOnly);
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(back->IsPressed());
    // The pressed tint has to be undone even though the press ended without a click.
    EXPECT_EQ(back->GetComponent<Platform::UIImage>()->Tint(), back->Colors().normal);
}

TEST_F(PointerRouting, AButtonMadeUnusableWhileHeldDoesNotClick) {
    scene.pointer.PointerDown(kFrontOnly);
    scene.engine.Step(1.0f / 60.0f);
    // The press was valid when it began, so the button's state has to be looked at again on
    // release.
    front->SetInteractable(false);
    scene.pointer.PointerUp(kFrontOnly);
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerRouting, AGraphicOfAChildObjectClicksItsParentButton) {
    SceneObject& label = scene.Element(front->Object(), "Label", {.size = {40, 40}});
    label.AddComponent<Platform::UIImage>();
    EXPECT_EQ(TapAt(kFrontOnly), Clicks{"Front"});
}

TEST_F(PointerRouting, AHigherSortingOrderCanvasIsOnTop) {
    SceneObject& overlay = scene.engine.CreateObject("Overlay");
    // The blocker has a graphic but no button, so a tap it wins leaves the journal empty. At order
    // 5 it covers the other canvas; at -5 it falls behind and Back is reachable again.
    overlay.AddComponent<Platform::Canvas>().SetSortingOrder(5);
    SceneObject& blocker = scene.Element(overlay, "Blocker", {.size = {1000, 1000}});
    blocker.AddComponent<Platform::UIImage>();
    EXPECT_EQ(TapAt(kBackOnly), Clicks{});

    overlay.GetComponent<Platform::Canvas>()->SetSortingOrder(-5);
    EXPECT_EQ(TapAt(kBackOnly), Clicks{"Back"});
}

TEST_F(PointerRouting, AListenerThatDestroysItsButtonEndsThePressCleanly) {
    // The fixture's listener runs first and writes "Front"; this one then destroys the button
    // while its click is still being delivered. The second tap finds nothing in the way and
    // reaches the ground. From the first tap on, front must not be used.
    front->OnClick.Subscribe([this] { scene.engine.DestroyImmediate(front->Object()); });
    EXPECT_EQ(TapAt(kFrontOnly), Clicks{"Front"});
    EXPECT_EQ(TapAt(kFrontOnly), Clicks{"world"});
}

// A toggle starts on. Setting the value it already has stays silent, while a real change, by code
// or by tap, is reported once and also switches the check graphic.
TEST(ToggleValue, ListenersHearOnlyRealChanges) {
    UITestScene scene;
    SceneObject& object = scene.Element("Sound", {.size = {100, 60}});
    object.AddComponent<Platform::UIImage>();
    SceneObject& knob = scene.Element(object, "Knob", {.size = {40, 40}});
    auto& check = knob.AddComponent<Platform::UIImage>();
    auto& toggle = object.AddComponent<Platform::Toggle>();
    toggle.SetCheckGraphic(&check);
    std::vector<bool> heard;
    toggle.OnValueChanged.Subscribe([&heard](bool on) { heard.push_back(on); });

    toggle.SetIsOn(true);  // already on
    EXPECT_TRUE(heard.empty());
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);
    // Two calls with false give one report, since the second changes nothing.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(check.Enabled());

    // The toggle sits at the centre of the screen, so this tap lands on it and flips it from off
    // to on.
    scene.Tap({207, 448});
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());

    // The silent setter leaves the count at 2 but still updates the check graphic, so the picture
    // stays true to the value.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(check.Enabled());
}

}  // namespace
