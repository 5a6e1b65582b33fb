/*
 * Checks that ColorController puts its configured colours on the sprites below the parents it is
 * given. Each test builds a small tree of objects on a bare engine, sets colour and parent on the
 * controller, calls OnValidate or UpdateColors directly and reads the colours back from the sprite
 * renderers. No frame is stepped, so the colours must be in place when the call returns.
 */
#include <gtest/gtest.h>

#include "game/board/ColorController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {
namespace {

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
    // 0 and 2 slots leave nothing to tint, 3 tints slot 0 alone, and 7 tints slots 0 to 4.
    for (const int count : {0, 2, 3, 7}) {
        Platform::SceneObject& holders = Slots("Holders", count);
        auto& colors = engine.CreateObject("Level").AddComponent<ColorController>();
        colors.cupHolderColor = holderColor;
        colors.cupHolderParent = &holders.GetTransform();
        colors.OnValidate();
        for (int i = 0; i < count; ++i) {
            // The arithmetic stays signed: with two slots the bound is 0, so neither counts as
            // tinted.
            const bool tinted = i < count - 2;
            EXPECT_EQ(ColorOf(holders, static_cast<std::size_t>(i)), tinted ? holderColor : white)
                << count << " slots, slot " << i;
        }
    }
}

TEST_F(ColorControllerTest, GroundTilesAndServingSlotsTakeTheirColours) {
    Platform::SceneObject& ground = engine.CreateObject("Ground");
    for (int i = 0; i < 3; ++i) {
        // A tile carries its sprite itself, not on a child, so ColorOf can't read it.
        ground.CreateChild("Tile").AddComponent<Platform::SpriteRenderer>();
    }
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
