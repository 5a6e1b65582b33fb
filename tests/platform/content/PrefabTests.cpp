/*
 * Builds objects from JSON prefabs and checks that overrides and references stay inside the copy
 * they were meant for. The fixture writes two prefab files, and each test adds a file that uses
 * them, loads it as a template through the library and instantiates it. The built copies are then
 * compared, so a value leaking from one into its neighbour shows up.
 */
#include <gmock/gmock.h>

#include "ContentFixture.h"

namespace ContentTest {
namespace {

class PrefabTest : public ContentFixture {
protected:
    PrefabTest() {
        Write("prefabs/Cup.json", kCupPrefab);
        // Row places the same cup twice and overrides the left one. An empty override path means
        // the root of the instance, so Left turns Mocha while Right keeps the cup's own flavour.
        Write("prefabs/Row.json", R"({"objects": [{"name": "Row", "children": [
          {"prefab": "prefabs/Cup.json", "name": "Left", "position": [-1, 0, 0],
           "overrides": [{"path": "", "components": {"ContentTest::Probe": {"flavour": "Mocha"}}}]},
          {"prefab": "prefabs/Cup.json", "name": "Right", "position": [1, 0, 0]}]}]})");
    }
};

TEST_F(PrefabTest, OverridesApplyToTheirInstanceOnly) {
    // Cup 1 carries all the overrides and Cup 2 is the control. The partner path names an object
    // listed later, so it can be resolved only once both cups exist.
    Write("Board.json", R"({"objects": [{"name": "Board", "children": [
      {"prefab": "prefabs/Cup.json", "name": "Cup 1", "position": [3, 0, 0], "active": false,
       "overrides": [
         {"path": "", "components": {"ContentTest::Probe": {"flavour": "Latte",
             "partner": {"path": "Board/Cup 2", "type": "ContentTest::Probe"}}}},
         {"path": "Model/Latte", "active": true, "name": "Shown", "scale": [2, 2, 2]}]},
      {"prefab": "prefabs/Cup.json", "name": "Cup 2"}]}]})");
    auto& board = Platform::Instantiate(*library.LoadTemplate("Board.json"));
    auto& cup1 = *board.Find("Cup 1");
    auto& cup2 = *board.Find("Cup 2");
    const auto& probe1 = *cup1.GetComponent<Probe>();
    const auto& probe2 = *cup2.GetComponent<Probe>();

    EXPECT_EQ(cup1.GetTransform().LocalPosition(), glm::vec3(3, 0, 0));
    EXPECT_FALSE(cup1.ActiveSelf());
    EXPECT_EQ(cup1.Tag(), "Coffee");
    EXPECT_EQ(probe1.flavour, Flavour::Latte);
    EXPECT_EQ(probe1.label, "cup");  // not overridden: the prefab's value
    EXPECT_EQ(probe1.partner, &probe2);
    EXPECT_EQ(probe1.other, cup1.Find("Model"));  // the prefab's own reference, inside this copy
    // The override found this object by its prefab name, Model/Latte, and renamed it, so it now
    // answers to Shown.
    ASSERT_NE(cup1.Find("Model/Shown"), nullptr);
    EXPECT_TRUE(cup1.Find("Model/Shown")->ActiveSelf());
    EXPECT_EQ(cup1.Find("Model/Shown")->GetTransform().LocalScale(), glm::vec3(2));

    EXPECT_TRUE(cup2.ActiveSelf());
    EXPECT_EQ(probe2.flavour, Flavour::Espresso);
    EXPECT_EQ(probe2.partner, nullptr);
    EXPECT_EQ(probe2.other, cup2.Find("Model"));
    EXPECT_FALSE(cup2.Find("Model/Latte")->ActiveSelf());
}

TEST_F(PrefabTest, NestedPrefabsTakeOverridesAtEveryDepth) {
    // Override paths start below the instance, so Right is a child of Row A, while field
    // references start at the root object and spell out Level/Row A/Right.
    Write("Level.json", R"({"objects": [{"name": "Level", "children": [
      {"prefab": "prefabs/Row.json", "name": "Row A", "overrides": [
         {"path": "Right", "components": {"ContentTest::Probe": {"count": 4}}},
         {"path": "Left/Model/Mocha", "active": true}]},
      {"name": "Watcher", "components": [{"type": "ContentTest::Probe",
         "fields": {"other": "Level/Row A/Left/Model/Mocha", "anchor": "Level/Row A/Right"}}]}]}]})");
    auto& level = Platform::Instantiate(*library.LoadTemplate("Level.json"));
    auto& left = *level.Find("Row A/Left");
    auto& right = *level.Find("Row A/Right");

    EXPECT_EQ(left.GetComponent<Probe>()->flavour, Flavour::Mocha);  // the row's override
    EXPECT_EQ(right.GetComponent<Probe>()->flavour, Flavour::Espresso);
    EXPECT_EQ(right.GetComponent<Probe>()->count, 4);  // the level's override
    EXPECT_EQ(left.GetComponent<Probe>()->count, 0);
    EXPECT_TRUE(left.Find("Model/Mocha")->ActiveSelf());
    EXPECT_FALSE(right.Find("Model/Mocha")->ActiveSelf());
    EXPECT_EQ(right.GetComponent<Probe>()->other, right.Find("Model"));
    EXPECT_EQ(right.GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    const auto& watcher = *level.Find("Watcher")->GetComponent<Probe>();
    EXPECT_EQ(watcher.other, left.Find("Model/Mocha"));
    // The path names an object, yet the field receives its transform: the type of the field
    // decides what a path resolves to.
    EXPECT_EQ(watcher.anchor, &right.GetTransform());
}

TEST_F(PrefabTest, TemplateFieldsHoldLoadedTemplatesThatBuildLater) {
    Write("Manager.json",
          R"({"objects": [{"name": "Manager", "components": [{"type": "ContentTest::Probe",
      "fields": {"spawn": "prefabs/Cup.json", "levels": ["prefabs/Row.json", "prefabs/Cup.json"]}}]}]})");
    auto& manager = Platform::Instantiate(*library.LoadTemplate("Manager.json"));
    const auto& probe = *manager.GetComponent<Probe>();
    ASSERT_EQ(probe.levels.size(), 2u);
    // Two fields naming one file hold the same template, which a later request to the library
    // returns too.
    EXPECT_EQ(probe.levels[1], probe.spawn);
    EXPECT_EQ(probe.spawn, library.LoadTemplate("prefabs/Cup.json"));

    // The row is built only now, under the manager, with its own override intact.
    auto& row = Platform::Instantiate(*probe.levels[0], &manager);
    EXPECT_EQ(row.Parent(), &manager);
    EXPECT_EQ(row.Find("Left")->GetComponent<Probe>()->flavour, Flavour::Mocha);
}

}  // namespace
}  // namespace ContentTest
