/*
 * Pins down the normal form of content files: which values are kept, how instances are reduced to
 * overrides, and how the JSON is laid out. Most tests write a loose file, normalise it, write the
 * result back and normalise again, because a normal form must reproduce itself. Normalising builds
 * the objects and runs OnValidate on them, so its changes reach the output, but Awake and OnEnable
 * must not run and no object may remain afterwards. Some tests then instantiate the file to show
 * that references still lead to the right objects. The last test checks line breaking alone,
 * without a content folder.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "ContentFixture.h"
#include "platform/content/ContentNormaliser.h"

namespace ContentTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class NormaliseTest : public ContentFixture {
protected:
    // Many tests here build on this prefab, so it is in place before each one starts.
    NormaliseTest() { Write("prefabs/Cup.json", kCupPrefab); }

    std::string Normalise(const std::string& name) {
        return Platform::NormaliseContentFile(library, name);
    }

    // The normal form, checked to be its own normal form.
    std::string NormaliseTwice(const std::string& name) {
        std::string once = Normalise(name);
        // The write replaces the test's own file, so the second pass is over the output and no
        // longer over the hand-written text.
        Write(name, once);
        EXPECT_EQ(Normalise(name), once);
        return once;
    }
};

TEST_F(NormaliseTest, OwnObjectsKeepWhatDiffersFromTheDefaultsAndWakeNothing) {
    // Keys are given out of order on purpose: fields come out in the order RegisterTestComponents
    // lists them, so "flavour" moves ahead of "tint" and "numbers". The hex tint becomes four
    // floats, with alpha 0x80 written as 128 / 255 = 0.5019608. Cup's label "x" is not empty, so
    // OnValidate leaves it alone.
    Write("Board.json", R"({"objects": [{"name": "Board", "tag": "Untagged", "active": true,
      "position": [0, 0, 0], "rotation": [0, 90, 0],
      "components": [{"type": "ContentTest::Probe", "enabled": true, "fields": {
          "count": 0, "speed": 2.5, "tint": "#FF000080", "numbers": [1, 2, 3], "flavour": "Latte",
          "partner": {"path": "Board/Cup", "type": "ContentTest::Probe"}, "spawn": "prefabs/Cup.json"}}],
      "children": [{"name": "Cup", "scale": [0.1, 0.1, 0.1], "components": [
          {"type": "ContentTest::MeshHolder", "fields": {"mesh": "cup"}},
          {"type": "ContentTest::Probe", "enabled": false, "fields": {"label": "x"}}]}]}]})");
    // Taken before normalising, to be compared once the temporary objects should be gone.
    const std::size_t objectsBefore = ObjectCount();

    // "label" is OnValidate's; "count", "enabled", tag, active and position were defaults.
    EXPECT_EQ(NormaliseTwice("Board.json"), R"({
  "objects": [
    {
      "name": "Board",
      "rotation": [0.0, 90.0, 0.0],
      "components": [
        {
          "type": "ContentTest::Probe",
          "fields": {
            "speed": 2.5,
            "label": "validated",
            "flavour": "Latte",
            "tint": [1.0, 0.0, 0.0, 0.5019608],
            "numbers": [1, 2, 3],
            "partner": {"path": "Board/Cup", "type": "ContentTest::Probe"},
            "spawn": "prefabs/Cup.json"
          }
        }
      ],
      "children": [
        {
          "name": "Cup",
          "scale": [0.1, 0.1, 0.1],
          "components": [
            {
              "type": "ContentTest::MeshHolder",
              "fields": {"mesh": "cup"}
            },
            {
              "type": "ContentTest::Probe",
              "enabled": false,
              "fields": {"label": "x"}
            }
          ]
        }
      ]
    }
  ]
}
)");
    // The "validated" label above proves that OnValidate ran, while an empty log proves that
    // neither Awake nor OnEnable did.
    EXPECT_TRUE(Probe::Calls().empty());
    EXPECT_EQ(ObjectCount(), objectsBefore);
}

TEST_F(NormaliseTest, AnAnchoredRectangleIsPlacedByItsAnchorsAloneAndStaysPut) {
    // Both rectangles are placed by anchors, and neither is given a position of its own. A
    // position worked out from the layout would repeat what the anchors already say, so it must
    // not appear in the output.
    Write("Screen.json", R"({"objects": [{"name": "Screen", "components": [
      {"type": "Platform::Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "Platform::RectTransform", "fields": {
         "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [190, -110],
         "sizeDelta": [300, 100]}}],
       "children": [{"name": "Coin", "components": [{"type": "Platform::RectTransform",
         "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5]}}]}]}]}]})");
    const std::string normal = NormaliseTwice("Screen.json");
    // The quotes belong to the search text: without the opening one, the key could be confused
    // with part of a longer name.
    EXPECT_THAT(normal, Not(HasSubstr("\"position\""))) << normal;
    EXPECT_THAT(normal, HasSubstr("\"anchoredPosition\": [190.0, -110.0]")) << normal;
}

TEST_F(NormaliseTest, PrefabInstancesKeepOnlyWhatDiffersFromThePrefab) {
    // Several entries repeat what the prefab already says and must vanish: the tag "Coffee", the
    // label "cup" and Mocha being inactive. Latte stays because the prefab has it inactive.
    // Renaming Model to Models comes before the entries below it, so their paths use the new name,
    // and the Watcher's reference does too.
    Write("Level.json", R"({"objects": [{"name": "Board", "children": [
      {"prefab": "prefabs/Cup.json", "name": "Cup 1", "position": [3, 0, 0], "tag": "Coffee",
       "overrides": [
         {"path": "", "components": {"ContentTest::Probe": {"flavour": "Latte", "label": "cup",
             "partner": {"path": "Board/Cup 2", "type": "ContentTest::Probe"}}}},
         {"path": "Model", "name": "Models"},
         {"path": "Models/Latte", "active": true},
         {"path": "Models/Mocha", "active": false}]},
      {"prefab": "prefabs/Cup.json", "name": "Cup 2"},
      {"name": "Watcher", "components": [{"type": "ContentTest::Probe",
          "fields": {"label": "w", "other": "Board/Cup 1/Models/Latte"}}]}]}]})");

    // The prefab's own reference ("other": "Cup/Model") points inside each copy: no override.
    EXPECT_EQ(NormaliseTwice("Level.json"), R"({
  "objects": [
    {
      "name": "Board",
      "children": [
        {
          "prefab": "prefabs/Cup.json",
          "name": "Cup 1",
          "position": [3.0, 0.0, 0.0],
          "overrides": [
            {
              "path": "",
              "components": {
                "ContentTest::Probe": {
                  "flavour": "Latte",
                  "partner": {"path": "Board/Cup 2", "type": "ContentTest::Probe"}
                }
              }
            },
            {"path": "Model", "name": "Models"},
            {"path": "Models/Latte", "active": true}
          ]
        },
        {"prefab": "prefabs/Cup.json", "name": "Cup 2"},
        {
          "name": "Watcher",
          "components": [
            {
              "type": "ContentTest::Probe",
              "fields": {"label": "w", "other": "Board/Cup 1/Models/Latte"}
            }
          ]
        }
      ]
    }
  ]
}
)");
    // Building from the normalised file shows that dropping the redundant entries lost nothing.
    auto& board = Platform::Instantiate(*library.LoadTemplate("Level.json"));
    const auto& cup1 = *board.Find("Cup 1")->GetComponent<Probe>();
    EXPECT_EQ(cup1.partner, board.Find("Cup 2")->GetComponent<Probe>());
    // The prefab says "Cup/Model", yet here the reference has to reach an object renamed Models
    // inside a cup renamed Cup 1. It follows the object, not the name.
    EXPECT_EQ(cup1.other, board.Find("Cup 1/Models"));
    EXPECT_EQ(board.Find("Watcher")->GetComponent<Probe>()->other,
              board.Find("Cup 1/Models/Latte"));
}

// A component that only some copies carry: the instance adds it to its root, after the
// prefab's own, and keeps it through a round trip with references into the file.
TEST_F(NormaliseTest, AnInstanceAddsComponentsToItsRoot) {
    // The added component has the same type as the prefab's own, which makes the override's key
    // "ContentTest::Probe" fit two components. The override must still go to the prefab's.
    Write("Level.json", R"({"objects": [{"name": "Board", "children": [
      {"prefab": "prefabs/Cup.json", "name": "Cup 1",
       "components": [{"type": "ContentTest::Probe", "fields": {"label": "added",
           "partner": {"path": "Board/Cup 2", "type": "ContentTest::Probe"}}}],
       "overrides": [{"path": "", "components": {"ContentTest::Probe": {"flavour": "Latte"}}}]},
      {"prefab": "prefabs/Cup.json", "name": "Cup 2"}]}]})");

    // Comparing parsed JSON checks the content only, so layout and key order play no part in this
    // test.
    const nlohmann::json level = nlohmann::json::parse(NormaliseTwice("Level.json"));
    EXPECT_EQ(level["objects"][0]["children"][0], nlohmann::json::parse(R"({
      "prefab": "prefabs/Cup.json",
      "name": "Cup 1",
      "components": [{"type": "ContentTest::Probe", "fields": {"label": "added",
          "partner": {"path": "Board/Cup 2", "type": "ContentTest::Probe"}}}],
      "overrides": [{"path": "", "components": {"ContentTest::Probe": {"flavour": "Latte"}}}]})"));
    auto& board = Platform::Instantiate(*library.LoadTemplate("Level.json"));
    const Platform::SceneObject& cup = *board.Find("Cup 1");
    const std::vector<Probe*> probes = cup.GetComponents<Probe>();
    // ASSERT stops the test here, since the lines below index both elements.
    ASSERT_EQ(probes.size(), 2U) << "the prefab's, then the added one";
    EXPECT_EQ(probes[0]->flavour, Flavour::Latte) << "the override went to the prefab's";
    EXPECT_EQ(probes[0]->label, "cup");
    EXPECT_EQ(probes[1]->label, "added");
    EXPECT_EQ(probes[1]->partner, board.Find("Cup 2")->GetComponent<Probe>());
    // The addition belongs to one instance, so the other cup made from the same prefab still has a
    // single Probe.
    EXPECT_EQ(board.Find("Cup 2")->GetComponents<Probe>().size(), 1U);
}

TEST_F(NormaliseTest, OverridesReachIntoNestedPrefabs) {
    // Row's root object is itself an instance of the cup prefab, so overrides in Level have to
    // pass through two files to reach Latte and Mocha.
    Write("prefabs/Row.json", R"({"objects": [{"prefab": "prefabs/Cup.json", "name": "Row",
      "overrides": [{"path": "Model/Latte", "active": true}]}]})");
    // The instance gives no name, so it keeps the prefab's, and paths in this file run through
    // "Level/Row". The override for the root is listed last here but is expected first in the
    // output, and the empty "components" object is expected to disappear.
    Write("Level.json", R"({"objects": [{"name": "Level", "children": [
      {"prefab": "prefabs/Row.json", "overrides": [
        {"path": "Model", "name": "Models", "position": [0, 1, 0]},
        {"path": "Models/Mocha", "active": true,
         "components": {}},
        {"path": "", "components": {"ContentTest::Probe": {"other": "Level/Row/Models/Mocha"}}}]}]}]})");

    const nlohmann::json row = nlohmann::json::parse(NormaliseTwice("prefabs/Row.json"));
    EXPECT_EQ(row["objects"][0]["overrides"],
              nlohmann::json::parse(R"([{"path": "Model/Latte", "active": true}])"));
    const nlohmann::json level = nlohmann::json::parse(NormaliseTwice("Level.json"));
    // Latte is absent because Row already activates it: an instance is compared with its direct
    // prefab, overrides included, not with the innermost one.
    EXPECT_EQ(level["objects"][0]["children"][0], nlohmann::json::parse(R"({
      "prefab": "prefabs/Row.json",
      "overrides": [
        {"path": "", "components": {"ContentTest::Probe": {"other": "Level/Row/Models/Mocha"}}},
        {"path": "Model", "name": "Models", "position": [0.0, 1.0, 0.0]},
        {"path": "Models/Mocha", "active": true}]})"));
}

TEST_F(NormaliseTest, WhatOnValidateChangesIsWrittenInsideInstancesToo) {
    // The switch keeps its default flavour, Espresso, so OnValidate leaves the Espresso model
    // active and hides Latte. Neither model states "active" in the file.
    Write("prefabs/Switch.json", R"({"objects": [{"name": "Cup",
      "components": [{"type": "ContentTest::ModelSwitch", "fields": {"models": "Cup/Model"}}],
      "children": [{"name": "Model", "children": [{"name": "Espresso"}, {"name": "Latte"}]}]}]})");
    Write("Board.json", R"({"objects": [{"name": "Board", "children": [
      {"prefab": "prefabs/Switch.json", "name": "Left", "overrides": [
          {"path": "", "components": {"ContentTest::ModelSwitch": {"flavour": "Latte"}}}]},
      {"prefab": "prefabs/Switch.json", "name": "Right"}]}]})");

    const nlohmann::json prefab = nlohmann::json::parse(NormaliseTwice("prefabs/Switch.json"));
    // Active is the default, so the shown model has no key at all. Testing with contains avoids
    // reading a key that is absent.
    EXPECT_FALSE(
        prefab.contains(nlohmann::json::json_pointer("/objects/0/children/0/children/0/active")));
    EXPECT_EQ(prefab["objects"][0]["children"][0]["children"][1]["active"], false);
    const nlohmann::json board = nlohmann::json::parse(NormaliseTwice("Board.json"));
    // Only the flavour was overridden by hand. OnValidate then hid Espresso and showed Latte, and
    // both differ from the prefab, so both become overrides.
    EXPECT_EQ(board["objects"][0]["children"][0]["overrides"], nlohmann::json::parse(R"([
      {"path": "", "components": {"ContentTest::ModelSwitch": {"flavour": "Latte"}}},
      {"path": "Model/Espresso", "active": false},
      {"path": "Model/Latte", "active": true}])"));
    // The right copy keeps Espresso, so validating it gives the prefab's own state and there is
    // nothing to override.
    EXPECT_FALSE(board["objects"][0]["children"][1].contains("overrides"));
}

TEST_F(NormaliseTest, AValueThatCannotBeWrittenIsAnErrorAndLeavesNothingBuilt) {
    // Escapee sits on B and climbs past A to the object that normalising builds under, which has
    // no path inside the file. The reference therefore cannot be written down.
    Write("Stray.json", R"({"objects": [{"name": "A", "children": [
      {"name": "B", "components": [{"type": "ContentTest::Escapee"}]}]}]})");
    const std::size_t objectsBefore = ObjectCount();
    try {
        (void)Normalise("Stray.json");
        // Reached only if nothing was thrown; the failure is recorded and the object count below
        // is still checked.
        ADD_FAILURE() << "a reference out of the file was written";
    } catch (const Platform::ContentError& error) {
        EXPECT_EQ(error.File(), "Stray.json");
        EXPECT_THAT(error.Message(), HasSubstr("object 'A/B', ContentTest::Escapee.target: it "
                                               "refers to object 'Content tool'"));
    }
    // The temporary objects must also be removed when normalising ends in an exception.
    EXPECT_EQ(ObjectCount(), objectsBefore);
}

TEST_F(NormaliseTest, TheBuildListIsCheckedSceneByScene) {
    // The uneven spacing gives the second half of the test something to normalise, while the
    // unknown type in B makes the first half fail.
    Write("scenes.json", R"({"scenes": ["scenes/A.json",   "scenes/B.json"]})");
    Write("scenes/A.json", R"({"objects": []})");
    Write("scenes/B.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    try {
        (void)Normalise("scenes.json");
        ADD_FAILURE() << "a build list with a broken scene passed";
    } catch (const Platform::ContentError& error) {
        EXPECT_EQ(error.File(), "scenes.json");
        // Indices start at zero, so /scenes/1 is scenes/B.json. The error is placed at the entry
        // in the list, and the message carries the cause found in the scene.
        EXPECT_EQ(error.Pointer(), "/scenes/1");
        EXPECT_THAT(error.Message(), HasSubstr("unknown component type 'Nope'"));
    }
    // Once B is repaired the list passes, and only its spacing changes.
    Write("scenes/B.json", R"({"objects": []})");
    EXPECT_EQ(Normalise("scenes.json"),
              "{\n  \"scenes\": [\"scenes/A.json\", \"scenes/B.json\"]\n}\n");
}

// Counts characters without the newline, as getline drops it; empty text gives 0.
std::size_t LongestLine(const std::string& text) {
    std::size_t longest = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        longest = std::max(longest, line.size());
    }
    return longest;
}

// A flat array stays on one line while the line, with the comma that follows the array, fits
// in 100 columns; one character more and it opens up, one element a line.
TEST(ContentFormat, AFlatValueStaysOnOneLineUpToTheLineWidthCountingItsComma) {
    struct Case {
        std::string letters;
        std::string expected;
        std::size_t longestLine;
    };
    // `  "a": ["` and `"],` frame the letters: 12 columns.
    const std::string fits(88, 'x');
    // With 88 letters the line is 12 + 88 = 100 columns and just fits; 89 would make 101. Opened
    // up, the element has four spaces of indent, two quotes and 89 letters, which gives the 95
    // expected below.
    const std::string over(89, 'x');
    const Case cases[] = {
        {fits, "{\n  \"a\": [\"" + fits + "\"],\n  \"b\": 1\n}\n", 100},
        {over, "{\n  \"a\": [\n    \"" + over + "\"\n  ],\n  \"b\": 1\n}\n", 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters.size());
        // The ordered type keeps "b" after "a", so the array is followed by the comma that counts
        // towards the width. The explicit array call makes a one-element array out of the single
        // string.
        const nlohmann::ordered_json document{{"a", nlohmann::ordered_json::array({c.letters})},
                                              {"b", 1}};
        const std::string text = Platform::FormatContentJson(document);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(LongestLine(text), c.longestLine);
    }
}

}  // namespace
}  // namespace ContentTest
