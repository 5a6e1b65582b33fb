/*
 * Follows object trees handed to Engine::DestroyOverFrames from the request until their memory is
 * freed. A tree still runs through the frame of the request, is disabled and taken out of the
 * scene at its end, and in later frames gets its OnDestroy calls and is then freed, a limited
 * share per frame. Probes and bells write the calls they receive into a shared journal, which the
 * tests clear just before the stretch they check. Ref<SceneObject> handles show when an object is
 * really freed, as they then turn false. Unloading the scene or ending the engine finishes the
 * work at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Application.h"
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

// Counts OnDestroy calls through a reference, so the counter must outlive the last Piece. In the
// test below the counter is a local that goes before the fixture's engine, so the tree has to be
// finished inside the test body.
class Piece : public Platform::Behaviour {
public:
    explicit Piece(int& destroyed) : _destroyed(destroyed) {}
    void OnDestroy() override { ++_destroyed; }

private:
    int& _destroyed;
};

// A probe with a delayed call to journal.
class Bell final : public Probe {
public:
    // The base is initialised first and gets the name as it is; only then is it moved into this
    // class's own member.
    Bell(std::vector<std::string>& journal, std::string name)
        : Probe(journal, name), _journal(journal), _name(std::move(name)) {}
    void Ring() { _journal.push_back(_name + ".Ring"); }

    // Ties the string given to Invoke to the method it calls. The table is built on the first call
    // and shared by all bells.
    const Platform::InvokeTable& Invokables() const override {
        static const auto table = Platform::InvokeTable::Of<Bell>({{"Ring", &Bell::Ring}});
        return table;
    }

private:
    std::vector<std::string>& _journal;
    std::string _name;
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
    // Gets the start-up calls out of the way, so that after the clear the journal holds only what
    // the retiring frame brings.
    engine.Step(kFrame);
    journal.clear();

    engine.DestroyOverFrames(level);
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 2u) << "it stands until the frame ends";
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("level.Update", "piece.Update", "level.LateUpdate",
                                     "piece.LateUpdate", "level.OnDisable", "piece.OnDisable"));
    // Passing true includes inactive objects, so an empty result means that the tree has left the
    // scene, not merely that it is disabled.
    EXPECT_THAT(engine.FindObjectsOfType<Probe>(true), IsEmpty());
    EXPECT_THAT(engine.ActiveScene().Roots(), IsEmpty());
    ASSERT_TRUE(heldPiece) << "held references stay good until the object is freed";
    EXPECT_FALSE(heldPiece->ActiveInHierarchy());

    journal.clear();
    // A tree this small fits into one frame's share, so both OnDestroy calls and the freeing
    // happen in this single step.
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("level.OnDestroy", "piece.OnDestroy"));
    EXPECT_FALSE(heldPiece);
    EXPECT_EQ(engine.RetiringCount(), 0u);
}

// Between leaving the game and its OnDestroy, nothing reaches the tree: not a delayed call due
// then, not a pause, not a reactivation or a move back into the live scene.
TEST_F(DestroyOverFrames, ARetiredTreeHearsNothingButItsOnDestroy) {
    SceneObject& level = engine.CreateObject("Level");
    SceneObject& live = engine.CreateObject("Live");
    Bell& bell = level.CreateChild("Bell").AddComponent<Bell>(journal, "bell");
    engine.Step(kFrame);
    // The retiring step uses up one of the 1.5 frames, leaving half a frame, so the call would
    // come due in the last step of this test.
    bell.Invoke("Ring", 1.5f * kFrame);  // due in the frame after the one that retires it
    engine.DestroyOverFrames(level);
    engine.Step(kFrame);
    journal.clear();

    Platform::Application::NotifyPause(true);
    Platform::Application::NotifyPause(false);
    level.SetActive(true);
    // The move is refused: the live parent still has no children afterwards and the bell stays
    // inactive.
    bell.Object().SetParent(&live);
    level.SetAsFirstSibling();
    EXPECT_EQ(live.ChildCount(), 0u);
    EXPECT_FALSE(bell.Object().ActiveInHierarchy());
    engine.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("bell.OnDestroy"));
    EXPECT_THAT(engine.FindObjectsOfType<Bell>(true), IsEmpty());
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
    // The pieces plus the root, which is freed too but has no component to call.
    const std::size_t objects = kPieces + 1;
    // The expectations below need a share of 467 to 699: less than the 700 OnDestroy calls, yet
    // enough for three steps to cover those calls and the 701 frees, 1401 in all.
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
    // The second step spends what the remaining OnDestroy calls leave of its share on freeing,
    // from the last child backwards. With a share of 500 that would be 200 calls and 300 frees,
    // leaving 400 children.
    EXPECT_EQ(level.ChildCount(), static_cast<std::size_t>(kPieces - (share - (kPieces - share))));
    engine.Step(kFrame);
    EXPECT_FALSE(firstPiece);
    EXPECT_FALSE(heldLevel);
    EXPECT_EQ(engine.RetiringCount(), 0u);
}

TEST_F(DestroyOverFrames, UnloadingItsSceneFinishesTheTreeAtOnce) {
    Platform::Scene& scene = engine.CreateScene("Level");
    // Makes the objects created next belong to this scene, so that unloading it concerns them.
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
        // No step follows the request, so the tree is still standing when the engine ends; that is
        // why OnDisable is expected as well as OnDestroy.
        engine.DestroyOverFrames(*engine.ActiveScene().Roots().front());
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("level.OnDisable", "level.OnDestroy"));
}

}  // namespace
