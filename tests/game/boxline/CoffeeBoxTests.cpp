/*
 * Checks how CoffeeBox::OnValidate matches a box's visible model and animator link to its coffee
 * kind. The fixture builds a bare box with three named models, and each test sets the kind, calls
 * OnValidate by hand and reads the result without stepping the engine.
 */
#include <gtest/gtest.h>

#include "game/boxline/CoffeeBox.h"
#include "platform/base/Log.h"
#include "platform/render/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {
namespace {

using Platform::SceneObject;

class BoxTooling : public ::testing::Test {
protected:
    BoxTooling() {
        box.boxParent = &object.CreateChild("Models");
        for (const char* kind : {"Latte", "Americano", "Frappe"}) {
            // Each model gets its own animator, so the link shows which model was picked.
            box.boxParent->CreateChild(kind).AddComponent<Platform::Animator>();
        }
    }

    Platform::Animator* AnimatorOf(const char* kind) const {
        return box.boxParent->FindChild(kind)->GetComponent<Platform::Animator>();
    }

    // Declaration order matters: the object is made by the engine, and the component by the
    // object.
    Platform::Engine engine;
    SceneObject& object = engine.CreateObject("Box");
    CoffeeBox& box = object.AddComponent<CoffeeBox>();
};

TEST_F(BoxTooling, ShowsOnlyTheModelOfItsKindAndLinksItsAnimator) {
    box.coffeeType = CoffeeType::Americano;
    box.OnValidate();
    EXPECT_FALSE(box.boxParent->FindChild("Latte")->ActiveSelf());
    EXPECT_TRUE(box.boxParent->FindChild("Americano")->ActiveSelf());
    EXPECT_FALSE(box.boxParent->FindChild("Frappe")->ActiveSelf());
    EXPECT_EQ(box.animator, AnimatorOf("Americano"));

    // A second kind on the same box shows that the earlier model is hidden again and the link
    // replaced.
    box.coffeeType = CoffeeType::Frappe;
    box.OnValidate();
    EXPECT_FALSE(box.boxParent->FindChild("Americano")->ActiveSelf());
    EXPECT_EQ(box.animator, AnimatorOf("Frappe"));
}

TEST_F(BoxTooling, KindWithoutAModelIsNamedInTheLog) {
    Platform::LogCapture log;
    // None of the fixture's three models has this name.
    box.coffeeType = CoffeeType::BerryHibiscus;
    box.OnValidate();
    EXPECT_EQ(log.Count("Box' has no model named 'BerryHibiscus'"), 1);
    EXPECT_EQ(box.animator, nullptr);
}

}  // namespace
}  // namespace Brewline
