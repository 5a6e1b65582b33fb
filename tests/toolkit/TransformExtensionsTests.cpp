/*
 * Checks the Transform search, distance and child helpers, and the sequence helpers, against a
 * small live scene. The fixture builds the same tree of scene objects afresh for each of its
 * tests, so one case can move, disable or destroy objects without affecting the next. The sequence
 * cases at the end need no scene and run on plain vectors.
 */
#include "toolkit/TransformExtensions.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "toolkit/EnumerableExtensions.h"

namespace Trellis::Extension {
namespace {

using Search = TransformExtensions::GraphSearchType;

// Root
//   A            (first child)
//     X          (A's child)
//     Twin
//   X            (second child, nearer the root)
//     Deep
//     Twin
class Hierarchy : public ::testing::Test {
protected:
    // Members are initialised in declaration order and each object is made from one above it, so
    // the engine has to stay first and a parent has to precede its children. The order also fixes
    // the siblings: A comes before X.
    Platform::Engine engine;
    Platform::SceneObject& root = engine.CreateObject("Root");
    Platform::SceneObject& a = root.CreateChild("A");
    Platform::SceneObject& xUnderA = a.CreateChild("X");
    Platform::SceneObject& x = root.CreateChild("X");
    Platform::SceneObject& twinUnderA = a.CreateChild("Twin");
    Platform::SceneObject& deep = x.CreateChild("Deep");
    Platform::SceneObject& twinUnderX = x.CreateChild("Twin");
};

TEST_F(Hierarchy, FindDeepChildSearchesInTheOrderOfItsMode) {
    struct Case {
        const char* name;
        Search type;
        Platform::SceneObject* expected;
    };
    // Breadth first also tests the start node, so it finds Root, while depth first looks only
    // below it. Both Twins are two levels down, and the one under A wins because A is the earlier
    // sibling.
    const std::vector<Case> cases{
        {"X", Search::BreadFirstSearch, &x},
        {"X", Search::DepthFirstSearch, &xUnderA},
        {"Root", Search::BreadFirstSearch, &root},
        {"Root", Search::DepthFirstSearch, nullptr},
        {"Deep", Search::DepthFirstSearch, &deep},
        {"Twin", Search::BreadFirstSearch, &twinUnderA},
        {"Twin", Search::DepthFirstSearch, &twinUnderA},
        {"Missing", Search::BreadFirstSearch, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.type == Search::BreadFirstSearch ? " bfs" : " dfs"));
        Platform::Transform* found =
            TransformExtensions::FindDeepChild(root.GetTransform(), c.name, c.type);
        // A miss gives a null Transform, which has no object to ask for, so null is compared
        // directly.
        EXPECT_EQ(found ? &found->Object() : nullptr, c.expected);
    }
    EXPECT_EQ(TransformExtensions::FindDeepChild(root.GetTransform(), "X"), &x.GetTransform())
        << "breadth first when no mode is given";
}

TEST_F(Hierarchy, ClosestTakesTheFirstOfEquallyNearAndRefusesAnEmptySequence) {
    a.GetTransform().SetPosition({2, 0, 0});
    x.GetTransform().SetPosition({-2, 0, 0});
    deep.GetTransform().SetPosition({5, 0, 0});
    // The farthest one, at distance 5, leads the list, so returning the first element would fail.
    // A and X are both 2 away, and A wins by standing earlier.
    const std::vector<Platform::Transform*> all{&deep.GetTransform(), &a.GetTransform(),
                                                &x.GetTransform()};
    EXPECT_EQ(TransformExtensions::Closest(root.GetTransform(), all), &a.GetTransform());

    const std::vector<Platform::Transform*> none;
    // Written out instead of EXPECT_THROW because the parameter name carried by the exception is
    // checked too.
    try {
        (void)TransformExtensions::Closest(root.GetTransform(), none);
        FAIL() << "an empty sequence has no closest element";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "closest");
    }
}

TEST_F(Hierarchy, ClosestOfComponentsComparesTheirTransforms) {
    a.GetTransform().SetPosition({3, 0, 0});
    x.GetTransform().SetPosition({0, 1, 0});
    struct Marker : Platform::Behaviour {};
    // The distances are 3 and 1, with the nearer marker second in the list.
    auto& far = a.AddComponent<Marker>();
    auto& near = x.AddComponent<Marker>();
    const std::vector<Marker*> markers{&far, &near};
    EXPECT_EQ(TransformExtensions::Closest<Marker>(root.GetTransform(), markers), &near);
}

TEST_F(Hierarchy, ChildrenAreDestroyedAtTheEndOfTheFrameOrAtOnce) {
    TransformExtensions::DestroyAllChildren(root.GetTransform());
    EXPECT_EQ(root.ChildCount(), 2u) << "still counted until the frame ends";
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(root.ChildCount(), 0u);

    // Several children, so a loop that skips siblings while it removes them would leave some
    // behind.
    for (int i = 0; i < 5; ++i) {
        root.CreateChild("Child " + std::to_string(i));
    }
    TransformExtensions::DestroyImmediateAllChildren(root.GetTransform());
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST_F(Hierarchy, DisableAllChildrenLeavesTheParentAndGrandchildrenFlags) {
    TransformExtensions::DisableAllChildren(root.GetTransform());
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(x.ActiveSelf());
    // ActiveSelf is the object's own flag, so grandchildren keep true although their parent is now
    // off.
    EXPECT_TRUE(xUnderA.ActiveSelf());
    EXPECT_TRUE(deep.ActiveSelf());
}

TEST_F(Hierarchy, RandomPicksReachEveryChildAndFailWhenThereIsNone) {
    std::set<Platform::SceneObject*> picked;
    // With two equally likely children, 64 draws miss one of them with a chance of 2 in 2^64. The
    // exact set also shows that no grandchild is picked.
    for (int i = 0; i < 64; ++i) {
        picked.insert(&TransformExtensions::GetRandomChild(root.GetTransform()).Object());
    }
    EXPECT_EQ(picked, (std::set<Platform::SceneObject*>{&a, &x}));
    EXPECT_THROW((void)TransformExtensions::GetRandomChild(deep.GetTransform()), std::out_of_range);

    const std::vector<int> empty;
    EXPECT_THROW((void)EnumerableExtensions::GetRandom(empty), std::out_of_range);
    const std::vector<int> one{7};
    EXPECT_EQ(EnumerableExtensions::GetRandom(one), 7);
}

// The virtual destructor makes the type polymorphic, so an element's runtime type can be read
// through a Base pointer.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
struct Other : Base {};

TEST(EnumerableExtensions, FindObjectOfTypeMatchesTheExactTypeOnly) {
    Derived derived;
    Base base;
    Other other;
    // The derived element comes first, so a match by convertibility would return it instead of
    // base.
    const std::vector<Base*> items{&derived, &other, &base};
    EXPECT_EQ(EnumerableExtensions::FindObjectOfType<Base>(items), &base)
        << "a derived element is not of type Base";
    EXPECT_EQ(EnumerableExtensions::FindObjectOfType<Other>(items), &other);
    const std::vector<Base*> withoutOther{&derived, &base};
    EXPECT_THROW((void)EnumerableExtensions::FindObjectOfType<Other>(withoutOther),
                 NoMatchingElementError);
}

}  // namespace
}  // namespace Trellis::Extension
