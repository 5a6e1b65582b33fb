/*
 * Checks how a Singleton registers, is looked up and gives way, how a lookup by interface treats
 * inactive and destroyed objects, and how ForEach ends when its action throws. The engine tests
 * build their own Platform::Engine and either hold an ActivationBatch, which keeps Awake from
 * running, or let it run and step a frame before they look. TestManager serves the singleton
 * tests; Named serves the lookup tests by writing its object's name into a vector the test owns.
 * One test instead runs the content normaliser over a scene file and compares the whole text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/IInit.h"
#include "core/Singleton.h"
#include "core/TrellisUtil.h"
#include "platform/content/ContentNormaliser.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "support/LevelWorld.h"
#include "toolkit/EnumerableExtensions.h"

namespace Trellis {

// Adds nothing to the base, so the tests see the behaviour of Singleton itself. Its namespace is
// part of the name that the error for a missing instance has to carry.
class TestManager : public Singleton<TestManager> {};

}  // namespace Trellis

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Trellis::TestManager;

TEST(Singleton, ASecondInstanceDestroysItsOwnObjectWithEverythingOnIt) {
    Platform::Engine engine;
    auto& first = engine.CreateObject("First").AddComponent<TestManager>();
    Platform::SceneObject& second = engine.CreateObject("Second");
    second.CreateChild("Child");
    second.AddComponent<TestManager>();

    // The checks look at the scenes after a full frame, so a removal put off to the frame's end
    // counts as done.
    engine.Step(1.0f / 60.0f);

    EXPECT_EQ(&TestManager::Instance(), &first);
    EXPECT_EQ(engine.FindObjectsOfType<TestManager>().size(), 1u);
    EXPECT_EQ(engine.ActiveScene().Find("Second"), nullptr);
    EXPECT_EQ(engine.PersistentScene().Find("First"), &first.Object());
}

TEST(Singleton, AnInstanceFoundByLookupBeforeItsAwakeSurvivesIt) {
    Platform::Engine engine;
    Platform::SceneObject* object = nullptr;
    {
        // Holds Awake back until the inner scope closes, so the lookup below meets a component
        // that has not registered itself yet.
        const Platform::Engine::ActivationBatch batch(engine);
        object = &engine.CreateObject("Manager");
        object->AddComponent<TestManager>();
        EXPECT_FALSE(object->GetComponent<TestManager>()->IsAwake());
        // This lookup comes before Awake. The later Awake must then recognise itself as the
        // instance already found, and not destroy its object as a duplicate.
        EXPECT_EQ(&TestManager::Instance(), object->GetComponent<TestManager>());
    }
    engine.Step(1.0f / 60.0f);

    EXPECT_TRUE(object->GetComponent<TestManager>()->IsAwake());
    EXPECT_EQ(&TestManager::Instance(), object->GetComponent<TestManager>());
    EXPECT_EQ(&object->GetScene(), &engine.PersistentScene());
}

TEST(Singleton, AfterTheRegisteredOneIsGoneTheNextActiveOneIsFound) {
    Platform::Engine engine;
    // Stays open for the whole test: with no Awake run, the managers can exist side by side, where
    // otherwise the later one would remove itself.
    const Platform::Engine::ActivationBatch batch(engine);
    Platform::SceneObject& first = engine.CreateObject("First");
    first.AddComponent<TestManager>();
    Platform::SceneObject& off = engine.CreateObject("Off");
    // Stands between the two active ones in creation order, so a search that ignored the active
    // state could stop here.
    off.SetActive(false);
    off.AddComponent<TestManager>();
    auto& second = engine.CreateObject("Second").AddComponent<TestManager>();
    // Also makes the first one the known instance, which the destruction below then has to
    // invalidate.
    ASSERT_EQ(&TestManager::Instance(), first.GetComponent<TestManager>());

    engine.DestroyImmediate(first);

    EXPECT_EQ(&TestManager::Instance(), &second);
}

TEST(Singleton, InstanceWithNoneInTheScenesNamesTheType) {
    Platform::Engine engine;
    Platform::SceneObject& inactive = engine.CreateObject("Inactive");
    inactive.SetActive(false);
    inactive.AddComponent<TestManager>();  // no Awake: it never registered itself
    // Caught by hand because the message is checked too, not just the exception's type.
    try {
        (void)TestManager::Instance();
        FAIL() << "an instance was found";
    } catch (const Trellis::MissingSingletonError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Trellis::TestManager"));
    }
}

class Named : public Platform::Behaviour, public Trellis::IInit {
public:
    // Borrowed from the test. Init uses it without a null check, so it must be set before a walk
    // reaches the object.
    std::vector<std::string>* calls = nullptr;
    void Init() override { calls->push_back(Object().Name()); }
};

// The content tool names a singleton's object after the registered type (the level managers
// register as LevelManager) and puts it at the origin; the object's other parts stay.
TEST(Singleton, NormalisingContentNamesTheObjectAfterItsTypeAndPlacesItAtTheOrigin) {
    Testing::LevelWorld world;
    world.Write("scenes/Managers.json", R"json({"objects": [
      {"name": "Levels (2)", "position": [3, 0, 1], "components": [
          {"type": "Trellis::LevelManagerSingle"}],
        "children": [{"name": "Spawn", "position": [0, 0, 4]}]},
      {"name": "Elsewhere", "position": [1, 2, 3]}]})json");

    const std::string normal =
        Platform::NormaliseContentFile(world.library, "scenes/Managers.json");

    // Compared as exact text, final newline included. The singleton loses its position [3, 0, 1]
    // and its old name, while the child keeps its own [0, 0, 4].
    EXPECT_EQ(normal, R"({
  "objects": [
    {
      "name": "LevelManager",
      "components": [
        {"type": "Trellis::LevelManagerSingle"}
      ],
      "children": [
        {
          "name": "Spawn",
          "position": [0.0, 0.0, 4.0]
        }
      ]
    },
    {
      "name": "Elsewhere",
      "position": [1.0, 2.0, 3.0]
    }
  ]
}
)");
}

TEST(TrellisUtil, FindsImplementersOnInactiveObjectsOnlyWhenAsked) {
    Platform::Engine engine;
    std::vector<std::string> calls;
    engine.CreateObject("A").AddComponent<Named>().calls = &calls;
    // Has a behaviour without IInit, so neither walk may hand it to the action.
    engine.CreateObject("Plain").AddComponent<Platform::Behaviour>();
    Platform::SceneObject& off = engine.CreateObject("Off");
    off.AddComponent<Named>().calls = &calls;
    off.SetActive(false);

    Trellis::Extension::EnumerableExtensions::ForEach(
        Trellis::Util::TrellisUtil::FindInterfacesOfType<Trellis::IInit>(false),
        [](Trellis::IInit* init) { init->Init(); });
    EXPECT_THAT(calls, ElementsAre("A"));
    Trellis::Extension::EnumerableExtensions::ForEach(
        Trellis::Util::TrellisUtil::FindInterfacesOfType<Trellis::IInit>(true),
        [](Trellis::IInit* init) { init->Init(); });
    // The vector is not cleared in between: the first "A" is from the first walk, and the second
    // walk adds "A" and "Off".
    EXPECT_THAT(calls, ElementsAre("A", "A", "Off"));
}

TEST(TrellisUtil, ABehaviourDestroyedDuringTheWalkIsSkipped) {
    Platform::Engine engine;
    std::vector<std::string> calls;
    engine.CreateObject("First").AddComponent<Named>().calls = &calls;
    Platform::SceneObject& second = engine.CreateObject("Second");
    second.AddComponent<Named>().calls = &calls;

    Trellis::Extension::EnumerableExtensions::ForEach(
        Trellis::Util::TrellisUtil::FindInterfacesOfType<Trellis::IInit>(true),
        [&](Trellis::IInit* init) {
            init->Init();
            // True right after the first Init, so Second is destroyed while the walk still has it
            // ahead. Its Init must not be called through the pointer to a destroyed behaviour.
            if (calls.size() == 1) {
                engine.DestroyImmediate(second);
            }
        });

    EXPECT_THAT(calls, ElementsAre("First"));
}

TEST(EnumerableExtensions, AnActionThatThrowsEndsTheWalk) {
    std::vector<int> seen;
    const std::vector<int> numbers{1, 2, 3};

    EXPECT_THROW(
        Trellis::Extension::EnumerableExtensions::ForEach(numbers,
                                                          [&](int n) {
                                                              seen.push_back(n);
                                                              if (n == 2) {
                                                                  throw std::runtime_error("stop");
                                                              }
                                                          }),
        std::runtime_error);
    // 2 is recorded because the push comes before the throw; 3 is never reached.
    EXPECT_THAT(seen, ElementsAre(1, 2));
}

}  // namespace
