/*
 * Tests two things that happen when a level is set up: the timing of its navigation mesh and the
 * colouring of its sprites. The mesh tests build a level from a JSON file through the shared
 * fixture, then let game time pass and watch the navigation system's mesh count. The colour tests
 * need no level: they build bare objects, call the controller directly and read the sprites back.
 */
#include <gtest/gtest.h>

#include "game/ColorController.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "support/GameLevelFixture.h"

namespace Brewline {
namespace {

using NavMeshBakerTest = Testing::GameLevelFixture;

TEST_F(NavMeshBakerTest, ClearsEveryMeshAtCreationAndBakesItsOwnAQuarterSecondLater) {
    // This floor stands outside the level and has a mesh of its own, so the test shows that
    // building a level also clears meshes the level doesn't own.
    Platform::SceneObject& old = engine.CreateObject("Old floor");
    old.AddComponent<Platform::BoxCollider>(
        Platform::BoxCollider::Def{.size = {4.0f, 0.2f, 4.0f}, .walkable = true});
    ASSERT_TRUE(old.AddComponent<Platform::NavMeshSurface>().BuildNavMesh());
    auto& navigation = engine.GetSystem<Platform::NavigationSystem>();
    ASSERT_EQ(navigation.MeshCount(), 1u);

    BuildLevel("tests/game/board/BoardLevel.json");
    EXPECT_EQ(navigation.MeshCount(), 0u) << "the mesh built before is gone at once";
    // 0.2 s is still short of the quarter second; the next 0.1 s brings the total to 0.3 s and
    // past it.
    Run(0.2f);
    EXPECT_EQ(navigation.MeshCount(), 0u);
    Run(0.1f);
    EXPECT_EQ(navigation.MeshCount(), 1u);
}

TEST_F(NavMeshBakerTest, BakeWaitsWhileTimeStands) {
    BuildLevel("tests/game/board/BoardLevel.json");
    Platform::Time::SetTimeScale(0.0f);
    // Four times the delay, yet with a time scale of 0 none of it counts towards the bake.
    Run(1.0f);
    EXPECT_EQ(engine.GetSystem<Platform::NavigationSystem>().MeshCount(), 0u);
    Platform::Time::SetTimeScale(1.0f);
    Run(0.3f);
    EXPECT_EQ(engine.GetSystem<Platform::NavigationSystem>().MeshCount(), 1u);
}

class ColorControllerTest : public ::testing::Test {
protected:
    // A parent of `count` slots, each with its picture on its first child.
    Platform::SceneObject& Slots(const char* name, int count) {
        Platform::SceneObject& parent = engine.CreateObject(name);
        for (int i = 0; i < count; ++i) {
            parent.CreateChild("Slot")
                .CreateChild("Picture")
                .AddComponent<Platform::SpriteRenderer>();
        }
        return parent;
    }
    static Platform::Color ColorOf(const Platform::SceneObject& slots, std::size_t index) {
        return slots.Child(index).Child(0).GetComponent<Platform::SpriteRenderer>()->GetColor();
    }

    Platform::Engine engine;
    Platform::Color white{1.0f};
    Platform::Color holderColor{0.2f, 0.4f, 0.6f, 1.0f};
};

TEST_F(ColorControllerTest, HolderSlotsButTheLastTwoTakeTheHolderColour) {
    // The sizes surround the limit of two untinted slots: 0 and 2 expect no tint, 3 expects it on
    // slot 0, 7 on slots 0 to 4.
    for (const int count : {0, 2, 3, 7}) {
        Platform::SceneObject& holders = Slots("Holders", count);
        auto& colors = engine.CreateObject("Level").AddComponent<ColorController>();
        colors.cupHolderColor = holderColor;
        colors.cupHolderParent = &holders.GetTransform();
        colors.OnValidate();
        for (int i = 0; i < count; ++i) {
            const bool tinted = i < count - 2;
            EXPECT_EQ(ColorOf(holders, static_cast<std::size_t>(i)), tinted ? holderColor : white)
                << count << " slots, slot " << i;
        }
    }
}

TEST_F(ColorControllerTest, GroundTilesAndServingSlotsTakeTheirColours) {
    Platform::SceneObject& ground = engine.CreateObject("Ground");
    for (int i = 0; i < 3; ++i) {
        ground.CreateChild("Tile").AddComponent<Platform::SpriteRenderer>();
    }
    // Two slots would both stay white under the holder rule; serving slots have no such exception,
    // so both must change.
    Platform::SceneObject& serving = Slots("Serving", 2);
    auto& colors = engine.CreateObject("Level").AddComponent<ColorController>();
    colors.groundColor = holderColor;
    colors.coffeeSlotColor = {0.9f, 0.1f, 0.1f, 1.0f};
    colors.groundParent = &ground.GetTransform();
    colors.coffeeSlotParent = &serving.GetTransform();
    colors.UpdateColors();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ground.Child(i).GetComponent<Platform::SpriteRenderer>()->GetColor(),
                  holderColor);
    }
    EXPECT_EQ(ColorOf(serving, 0), colors.coffeeSlotColor);
    EXPECT_EQ(ColorOf(serving, 1), colors.coffeeSlotColor);
}

}  // namespace
}  // namespace Brewline
