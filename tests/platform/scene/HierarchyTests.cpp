/*
 * Checks the tree of scene objects: finding components up, down and across it, ordering siblings,
 * combining transforms along the parent chain, and what moving an object to another parent does to
 * its placement and activity. Each fixture test builds a small tree in a fresh Engine and compares
 * the results with values that can be worked out by hand. The Euler test needs no scene and uses
 * the static conversions of Transform alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/Engine.h"

using Platform::Engine;
using Platform::SceneObject;
using ::testing::ElementsAre;

namespace {

// Not derived from Behaviour, so a query for it has to get from a component to an unrelated base
// class.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

struct Named : Platform::Behaviour, IGreeter {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string Greet() const override { return name; }
    std::string name;
};

struct Other : Platform::Behaviour {};

std::vector<std::string> Names(const std::vector<IGreeter*>& found) {
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const IGreeter* g : found) {
        names.push_back(g->Greet());
    }
    return names;
}

// Compares each component with an absolute tolerance of 1e-4, as rotations leave small rounding
// errors.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << actual.x << "," << actual.y << "," << actual.z << " vs " << expected.x << ","
        << expected.y << "," << expected.z;
}

class HierarchyTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(HierarchyTest, SceneQueriesWalkDepthFirstAndFindInterfaces) {
    SceneObject& a = engine.CreateObject("A");
    a.AddComponent<Named>("a");
    SceneObject& hidden = a.CreateChild("Hidden");
    hidden.AddComponent<Named>("hidden");
    hidden.SetActive(false);
    a.CreateChild("A2").AddComponent<Named>("a2");
    engine.CreateObject("B").AddComponent<Named>("b");
    SceneObject& kept = engine.CreateObject("Kept");
    kept.AddComponent<Named>("kept");
    // The object is kept apart from scene loading, yet scene queries must still find it, here
    // after the ordinary roots.
    engine.DontDestroyOnLoad(kept);

    // Depth first means that A's whole subtree comes before B. Hidden is A's first child, so it
    // appears between a and a2 once inactive objects are asked for.
    EXPECT_THAT(Names(engine.FindObjectsOfType<IGreeter>()), ElementsAre("a", "a2", "b", "kept"));
    EXPECT_THAT(Names(engine.FindObjectsOfType<IGreeter>(true)),
                ElementsAre("a", "hidden", "a2", "b", "kept"));
    EXPECT_EQ(engine.FindObjectOfType<Other>(), nullptr);
}

TEST_F(HierarchyTest, GetComponentInParentFindsTheNearest) {
    SceneObject& root = engine.CreateObject("Root");
    root.AddComponent<Named>("root");
    SceneObject& middle = root.CreateChild("Middle");
    middle.AddComponent<Named>("middle");
    SceneObject& leaf = middle.CreateChild("Leaf");
    leaf.AddComponent<Other>();
    // The leaf has no Named of its own, so the search climbs and stops at middle without going on
    // to root.
    EXPECT_EQ(leaf.GetComponentInParent<Named>()->name, "middle");
    EXPECT_EQ(middle.GetComponentInParent<Named>()->name, "middle") << "the object itself counts";
    EXPECT_EQ(root.GetComponentInChildren<Other>(), leaf.GetComponent<Other>());
    EXPECT_EQ(engine.ActiveScene().Find("Root/Middle/Leaf"), &leaf);
    EXPECT_EQ(leaf.Path(), "Root/Middle/Leaf");
}

TEST_F(HierarchyTest, SiblingIndexOrdersChildren) {
    SceneObject& parent = engine.CreateObject("P");
    SceneObject& first = parent.CreateChild("1");
    parent.CreateChild("2");
    SceneObject& third = parent.CreateChild("3");
    // The order goes from 1, 2, 3 to 3, 1, 2; moving the first one last then gives 3, 2, 1.
    third.SetSiblingIndex(0);
    EXPECT_EQ(parent.Child(0).Name(), "3");
    EXPECT_EQ(first.SiblingIndex(), 1);
    first.SetAsLastSibling();
    EXPECT_EQ(parent.Child(2).Name(), "1");
}

TEST_F(HierarchyTest, WorldPlacementFollowsTheParentChain) {
    SceneObject& parent = engine.CreateObject("P");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = parent.CreateChild("C");
    // Scale applies first, then rotation, then translation: (0,0,1) doubles to (0,0,2), the yaw
    // turns it to (2,0,0), and the parent's position makes it (12,0,0).
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+Z) to +X.
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
}

TEST_F(HierarchyTest, SetParentKeepsWorldPlacementOrLocalValues) {
    SceneObject& parent = engine.CreateObject("P");
    parent.GetTransform().SetLocalPosition({5, 1, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 180, 0});
    SceneObject& keepWorld = engine.CreateObject("World");
    keepWorld.GetTransform().SetLocalPosition({1, 2, 3});
    SceneObject& keepLocal = engine.CreateObject("Local");
    keepLocal.GetTransform().SetLocalPosition({1, 2, 3});

    // Keeping the world place means new local values, here (4,1,-3) under the turned parent. The
    // other object keeps (1,2,3) as local values: the half turn makes that (-1,2,-3), and adding
    // (5,1,0) gives (4,3,-3).
    keepWorld.SetParent(&parent, true);
    keepLocal.SetParent(&parent, false);
    ExpectNear(keepWorld.GetTransform().Position(), {1, 2, 3});
    ExpectNear(keepLocal.GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(keepLocal.GetTransform().Position(), {4, 3, -3});
}

TEST(TransformEuler, AnglesRoundTripInZxyOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 180, 0}, {10, 350, 20}, {300, 10, 200}};
    for (const glm::vec3& degrees : cases) {
        const glm::quat q = Platform::Transform::FromEulerDegrees(degrees);
        // Rotations are compared instead of angles, because one rotation can be written with
        // different angles; -180 degrees of yaw comes back as 180 below.
        const glm::quat back =
            Platform::Transform::FromEulerDegrees(Platform::Transform::ToEulerDegrees(q));
        // q and -q are the same rotation, so the dot product may be close to 1 or to -1.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f)
            << degrees.x << " " << degrees.y << " " << degrees.z;
    }
    ExpectNear(
        Platform::Transform::ToEulerDegrees(Platform::Transform::FromEulerDegrees({0, -180, 0})),
        {0, 180, 0});
    // Z first, then X, then Y: roll 90 turns +X to +Y, which the yaw then leaves alone.
    const glm::quat q = Platform::Transform::FromEulerDegrees({0, 90, 90});
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivates) {
    struct Counter : Platform::Behaviour {
        int disables = 0;
        int enables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    SceneObject& off = engine.CreateObject("Off");
    off.SetActive(false);
    SceneObject& moving = engine.CreateObject("Moving");
    // Adding the component to an active object enables it at once, which is the first of the two
    // enables expected at the end.
    auto& counter = moving.AddComponent<Counter>();
    moving.SetParent(&off);
    EXPECT_EQ(counter.disables, 1);
    EXPECT_FALSE(moving.ActiveInHierarchy());
    // A null parent makes it a root again. Its own active flag was never cleared, so leaving the
    // inactive parent is enough to enable it.
    moving.SetParent(nullptr);
    EXPECT_EQ(counter.enables, 2);
}

}  // namespace
