#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCamera.h"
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
constexpr glm::vec2 kBackOnly{207 - 75, 448};
constexpr glm::vec2 kFrontOnly{207 + 25, 448};
constexpr glm::vec2 kNothing{20, 20};

class PointerRouting : public ::testing::Test {
protected:
    PointerRouting() {
        scene.ui.SetWorldTapHandler([this](glm::vec2) { journal.push_back("world"); });
        back = &AddButton("Back", {.position = {-100, 0}, .size = {200, 100}});
        front = &AddButton("Front", {.position = {0, 0}, .size = {200, 100}});
    }

    Button& AddButton(const std::string& name, const RectDef& def) {
        SceneObject& object = scene.Element(name, def);
        object.AddComponent<Platform::UIImage>();
        auto& button = object.AddComponent<Button>();
        button.OnClick.Subscribe([this, name] { journal.push_back(name); });
        return button;
    }

    std::vector<std::string> TapAt(glm::vec2 point) {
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
    EXPECT_EQ(TapAt(kNothing), Clicks{"world"});
}

struct FrontVariant {
    const char* name;
    std::function<void(Button& front)> change;
    std::vector<std::string> overlapTap;  // who hears a tap where both buttons are
};

void PrintTo(const FrontVariant& v, std::ostream* os) {
    *os << v.name;
}

class FrontButtonVariants : public PointerRouting,
                            public ::testing::WithParamInterface<FrontVariant> {};

// A front element that cannot click still takes the tap (it is drawn there); one that is gone
// or lets the pointer through leaves the tap to what lies behind.
TEST_P(FrontButtonVariants, DecideWhoHearsATapOnTheOverlap) {
    GetParam().change(*front);
    EXPECT_EQ(TapAt(kOverlap), GetParam().overlapTap);
}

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
                         b.Object().AddComponent<Platform::CanvasGroup>().SetInteractable(false);
                     },
                     {}},
        FrontVariant{"GroupLetsThePointerThrough",
                     [](Button& b) {
                         b.Object().AddComponent<Platform::CanvasGroup>().SetBlocksRaycasts(false);
                     },
                     {"Back"}}),
    [](const auto& variant) { return std::string(variant.param.name); });

TEST_F(PointerRouting, ANonInteractableButtonStillKeepsTheTapFromTheWorld) {
    back->SetInteractable(false);
    EXPECT_EQ(TapAt(kBackOnly), Clicks{});
    back->Object().SetActive(false);
    EXPECT_EQ(TapAt(kBackOnly), Clicks{"world"});
}

TEST_F(PointerRouting, PressAndReleaseMustBeOverTheSameControl) {
    scene.ui.PointerDown(kBackOnly);
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.ui.Pressed(), back);
    EXPECT_TRUE(back->IsPressed());
    EXPECT_EQ(back->GetComponent<Platform::UIImage>()->Tint(), back->Colors().pressed);

    scene.ui.PointerUp(kFrontOnly);
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(back->IsPressed());
    EXPECT_EQ(back->GetComponent<Platform::UIImage>()->Tint(), back->Colors().normal);
}

TEST_F(PointerRouting, AButtonMadeUnusableWhileHeldDoesNotClick) {
    scene.ui.PointerDown(kFrontOnly);
    scene.engine.Step(1.0f / 60.0f);
    front->SetInteractable(false);
    scene.ui.PointerUp(kFrontOnly);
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
    overlay.AddComponent<Platform::Canvas>().SetSortingOrder(5);
    SceneObject& blocker = scene.Element(overlay, "Blocker", {.size = {1000, 1000}});
    blocker.AddComponent<Platform::UIImage>();
    EXPECT_EQ(TapAt(kBackOnly), Clicks{});

    overlay.GetComponent<Platform::Canvas>()->SetSortingOrder(-5);
    EXPECT_EQ(TapAt(kBackOnly), Clicks{"Back"});
}

TEST_F(PointerRouting, AListenerThatDestroysItsButtonEndsThePressCleanly) {
    front->OnClick.Subscribe([this] { scene.engine.DestroyImmediate(front->Object()); });
    EXPECT_EQ(TapAt(kFrontOnly), Clicks{"Front"});
    EXPECT_EQ(TapAt(kFrontOnly), Clicks{"world"});
}

// Looks straight down on the XZ plane: one world unit per 100 screen pixels, screen rows counted
// from the top as tap cameras count them, so screen y = 896 - 100 z.
class TopDownCamera final : public Platform::RayCamera {
public:
    [[nodiscard]] Platform::Ray ScreenPointToRay(const glm::vec2& pixels) const override {
        return {{pixels.x / 100.0f, 10.0f, pixels.y / 100.0f}, {0.0f, -1.0f, 0.0f}};
    }
    [[nodiscard]] Platform::Ray RayThroughWorldPoint(const glm::vec3& point) const override {
        return {{point.x, 10.0f, point.z}, {0.0f, -1.0f, 0.0f}};
    }
};

class TapJournal final : public Platform::Behaviour {
public:
    [[nodiscard]] std::string TypeName() const override { return "TapJournal"; }
    void OnTap() override { ++taps; }
    int taps = 0;
};

TEST(WorldTaps, ATapNoUITakesReachesTheColliderBelowThePointerAndOneOnAButtonDoesNot) {
    UITestScene scene;
    TopDownCamera camera;
    auto& physics = scene.engine.GetSystem<Platform::PhysicsWorld>();
    physics.SetTapCamera(&camera);
    // A 2 x 2 board piece under screen x 107..307, y 498..698 (rows 198..398 from the top).
    SceneObject& piece = scene.engine.CreateObject("Piece");
    piece.GetTransform().SetPosition({2.07f, 0.0f, 2.98f});
    piece.AddComponent<Platform::BoxCollider>(Platform::BoxCollider::Def{.size = {2, 1, 2}});
    auto& journal = piece.AddComponent<TapJournal>();
    // A button (canvas factor 0.5) over the piece's lower left quarter: x 107..207, y 498..598.
    SceneObject& buttonObject =
        scene.Element("Button", {.position = {-100, 200}, .size = {200, 200}});
    buttonObject.AddComponent<Platform::UIImage>();
    int clicks = 0;
    buttonObject.AddComponent<Button>().OnClick.Subscribe([&clicks] { ++clicks; });
    scene.engine.Step(1.0f / 60.0f);

    scene.Tap({157, 548});  // over the button and the piece
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal.taps, 0);
    scene.Tap({257, 650});  // over the piece only
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal.taps, 1);
    scene.Tap({257, 300});  // over nothing (where the piece would be with rows counted upwards)
    EXPECT_EQ(journal.taps, 1);
    physics.SetTapCamera(nullptr);
}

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
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(check.Enabled());

    scene.Tap({207, 448});
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());

    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(check.Enabled());
}

}  // namespace
