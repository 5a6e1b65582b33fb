#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Engine.h"
#include "support/Probe.h"

using Platform::Engine;
using Platform::Ref;
using Platform::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Probe;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Piece : public Platform::Behaviour {
public:
    explicit Piece(int& destroyed) : _destroyed(destroyed) {}
    void OnDestroy() override { ++_destroyed; }

private:
    int& _destroyed;
};

class DestroyOverFrames : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
};

TEST_F(DestroyOverFrames, TheTreeStandsThisFrameIsGoneForTheGameAtItsEndAndFreedAfter) {
    SceneObject& level = engine.CreateObject("Level");
    level.AddComponent<Probe>(journal, "level");
    SceneObject& piece = level.CreateChild("Piece");
    piece.AddComponent<Probe>(journal, "piece");
    const Ref<SceneObject> heldPiece(piece);
    engine.Step(kFrame);
    journal.clear();

    engine.DestroyOverFrames(level);
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 2u) << "it stands until the frame ends";
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("level.Update", "piece.Update", "level.LateUpdate",
                                     "piece.LateUpdate", "level.OnDisable", "piece.OnDisable"));
    EXPECT_THAT(engine.FindObjectsOfType<Probe>(true), IsEmpty());
    EXPECT_THAT(engine.ActiveScene().Roots(), IsEmpty());
    ASSERT_TRUE(heldPiece) << "held references stay good until the object is freed";
    EXPECT_FALSE(heldPiece->ActiveInHierarchy());

    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("level.OnDestroy", "piece.OnDestroy"));
    EXPECT_FALSE(heldPiece);
    EXPECT_EQ(engine.RetiringCount(), 0u);
}

TEST_F(DestroyOverFrames, EachFrameTakesItsShareEveryOnDestroyBeforeAnyFreeChildrenFirst) {
    constexpr int kPieces = 700;  // more than a frame's share of OnDestroy calls
    int destroyed = 0;
    SceneObject& level = engine.CreateObject("Level");
    for (int i = 0; i < kPieces; ++i) {
        level.CreateChild("Piece").AddComponent<Piece>(destroyed);
    }
    const Ref<SceneObject> heldLevel(level);
    const Ref<SceneObject> firstPiece(level.Child(0));
    const Ref<SceneObject> lastPiece(level.Child(kPieces - 1));
    const std::size_t objects = kPieces + 1;
    const int share = static_cast<int>(Engine::kRetireStepsPerFrame);
    engine.DestroyOverFrames(level);
    engine.Step(kFrame);
    EXPECT_EQ(destroyed, 0) << "the frame that retires it runs no OnDestroy";

    engine.Step(kFrame);
    EXPECT_EQ(destroyed, share);
    EXPECT_EQ(engine.RetiringCount(), objects);
    EXPECT_TRUE(lastPiece) << "no object is freed while an OnDestroy of the tree waits";
    engine.Step(kFrame);
    EXPECT_EQ(destroyed, kPieces);
    EXPECT_FALSE(lastPiece);
    EXPECT_TRUE(firstPiece);
    EXPECT_TRUE(heldLevel) << "the root goes after its children";
    EXPECT_EQ(level.ChildCount(), static_cast<std::size_t>(kPieces - (share - (kPieces - share))));
    engine.Step(kFrame);
    EXPECT_FALSE(firstPiece);
    EXPECT_FALSE(heldLevel);
    EXPECT_EQ(engine.RetiringCount(), 0u);
}

TEST_F(DestroyOverFrames, UnloadingItsSceneFinishesTheTreeAtOnce) {
    Platform::Scene& scene = engine.CreateScene("Level");
    engine.SetActiveScene(scene);
    SceneObject& level = engine.CreateObject("Level");
    level.CreateChild("Piece").AddComponent<Probe>(journal, "piece");
    const Ref<SceneObject> heldLevel(level);
    engine.DestroyOverFrames(level);
    engine.Step(kFrame);
    journal.clear();

    engine.UnloadScene(scene);
    EXPECT_THAT(journal, ElementsAre("piece.OnDestroy"));
    EXPECT_FALSE(heldLevel);
}

TEST(DestroyOverFramesAtShutdown, TheEngineEndingFinishesTheTree) {
    std::vector<std::string> journal;
    {
        Engine engine;
        engine.CreateObject("Level").AddComponent<Probe>(journal, "level");
        engine.Step(kFrame);
        engine.DestroyOverFrames(*engine.ActiveScene().Roots().front());
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("level.OnDisable", "level.OnDestroy"));
}

}  // namespace
