/*
 * Loads scenes by their build index and checks both the order in which behaviours wake and what a
 * failed load leaves behind. The fixture writes a scene list with an empty, a working and a broken
 * scene, which the tests load directly through the library, without the scene manager.
 */
#include <gmock/gmock.h>

#include "ContentFixture.h"

namespace ContentTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SceneLoadTest : public ContentFixture {
protected:
    SceneLoadTest() {
        // The position in this list is the build index: Loading is 0, Game is 1 and Broken is 2.
        Write("scenes.json",
              R"({"scenes": ["scenes/Loading.json", "scenes/Game.json", "scenes/Broken.json"]})");
        Write("scenes/Loading.json", R"({"objects": []})");
        Write("scenes/Game.json", R"({"objects": [
          {"name": "Level", "components": [{"type": "ContentTest::Probe"}],
           "children": [{"name": "Hidden", "active": false, "components": [{"type": "ContentTest::Probe"}]}]},
          {"name": "Boot", "components": [{"type": "ContentTest::Probe",
              "fields": {"other": "Level/Hidden"}}, {"type": "ContentTest::EarlyProbe"}]}]})");
        // The JSON itself is valid. The load fails on the reference, because A exists but has no
        // child called Missing.
        Write("scenes/Broken.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [
          {"type": "ContentTest::Probe", "fields": {"other": "A/Missing"}}]}]})");
    }
};

TEST_F(SceneLoadTest, ABuildIndexLoadsItsSceneAndWakesItInExecutionOrder) {
    EXPECT_EQ(library.SceneCountInBuild(), 3);
    Platform::Scene& scene = library.LoadScene(1);
    EXPECT_EQ(scene.Name(), "Game");
    EXPECT_EQ(scene.BuildIndex(), 1);
    EXPECT_EQ(engine.FindScene("Game"), &scene);
    ASSERT_EQ(scene.Roots().size(), 2u);
    EXPECT_EQ(scene.Find("Boot")->GetComponent<Probe>()->other, scene.Find("Level/Hidden"));
    // The early behaviour on the second root wakes first; the inactive object not at all.
    EXPECT_THAT(Probe::Calls(), ElementsAre("EarlyAwake:Boot", "Awake:Level", "OnEnable:Level",
                                            "Awake:Boot", "OnEnable:Boot"));
    // Loading wakes the behaviours, but starting them is left to the next frame.
    engine.Step(1 / 60.0f);
    EXPECT_TRUE(scene.Find("Level")->GetComponent<Probe>()->IsStarted());
}

TEST_F(SceneLoadTest, ABadSceneOrIndexAddsNoScene) {
    const std::size_t scenesBefore = engine.Scenes().size();
    try {
        library.LoadScene(2);
        ADD_FAILURE() << "a broken scene loaded";
    } catch (const Platform::ContentError& error) {
        EXPECT_EQ(error.File(), "scenes/Broken.json");
        // The pointer leads to the exact value: object 1 is B, and component 0 is its probe.
        EXPECT_EQ(error.Pointer(), "/objects/1/components/0/fields/other");
    }
    try {
        // The valid indices are 0 to 2, so 3 is the first one past the end.
        library.LoadScene(3);
        ADD_FAILURE() << "build index 3 loaded";
    } catch (const Platform::ContentError& error) {
        EXPECT_EQ(error.File(), "scenes.json");
        EXPECT_THAT(error.Message(), HasSubstr("no scene at build index 3 (the build has 3)"));
    }
    EXPECT_EQ(engine.Scenes().size(), scenesBefore);
    EXPECT_EQ(engine.FindScene("Broken"), nullptr);
}

}  // namespace
}  // namespace ContentTest
