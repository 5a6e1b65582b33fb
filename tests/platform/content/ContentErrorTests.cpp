/*
 * Checks how loading content fails. A table of broken file sets is loaded one by one, and each
 * must give an error that names the file, the place inside it and the reason, and leave the
 * engine's objects as they were. Further tests cover line and column numbers, loading again after
 * a failed load, and a build that throws half-way.
 */
#include <gmock/gmock.h>

#include <map>

#include "ContentFixture.h"

namespace ContentTest {

/// A component type whose construction fails, to show a build that throws half-way.
class Exploding : public Platform::Behaviour {};

namespace {

using ::testing::HasSubstr;

// One broken set of files and the error it must give. The pointer is a JSON Pointer to the
// offending value, for example "/objects/0/active", and is empty when the error concerns the file
// as a whole. The expected file can differ from "Main.json", since an error inside a prefab names
// the prefab.
struct ErrorCase {
    std::string what;
    std::map<std::string, std::string> files;  // "Main.json" is loaded
    std::string file;                          // expected in the error
    std::string pointer;
    std::string message;  // a fragment of the message
};

// Wraps a fields object in a complete file: a root "A" with one Probe, so an error in a field has
// a pointer starting with "/objects/0/components/0/fields". The children serve the path cases:
// "A/B" exists once, "A/Twin" fits two objects and is ambiguous, and "A/Nowhere" fits none.
std::string Component(std::string_view fields) {
    return R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "Twin"}, {"name": "Twin"}],
      "components": [{"type": "ContentTest::Probe", "fields": )" +
           std::string(fields) + "}]}]}";
}

// Gives balanced brackets, "[[]]" for 2, so the text is valid JSON and only its depth can be
// refused.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Builds the table: first the cases that can be written out, then two whose files are generated in
// loops.
std::vector<ErrorCase> Cases() {
    // Each case is meant to break one rule, so the expected pointer is unambiguous. An override
    // that fits nothing is reported in the file that holds the override, not in the prefab. A
    // cycle is reported at the reference that closes it: A.json includes B.json, and the error
    // lies in B.json, where A.json is named again.
    std::vector<ErrorCase> cases = {
        {"missing file", {}, "Main.json", "", "cannot read"},
        {"syntax error",
         {{"Main.json", "{\"objects\": [\n  {\"name\": \"A\",, }]}"}},
         "Main.json",
         "",
         "JSON syntax error"},
        {"not a content file",
         {{"Main.json", "[1, 2]"}},
         "Main.json",
         "",
         "expected a content file"},
        {"unknown top-level key",
         {{"Main.json", R"({"objects": [], "extra": 1})"}},
         "Main.json",
         "/extra",
         "unknown key 'extra'"},
        {"two roots in a template",
         {{"Main.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})"}},
         "Main.json",
         "/objects",
         "exactly 1 object, found 2"},
        {"object without a name",
         {{"Main.json", R"({"objects": [{"tag": "x"}]})"}},
         "Main.json",
         "/objects/0",
         "needs a \"name\""},
        {"unknown component type",
         {{"Main.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Brewline::Nothing"}]}]})"}},
         "Main.json",
         "/objects/0/components/0/type",
         "unknown component type 'Brewline::Nothing'"},
        {"unknown field",
         {{"Main.json", Component(R"({"speeed": 1})")}},
         "Main.json",
         "/objects/0/components/0/fields/speeed",
         "unknown field 'speeed' of ContentTest::Probe"},
        {"wrong value type",
         {{"Main.json", Component(R"({"count": "three"})")}},
         "Main.json",
         "/objects/0/components/0/fields/count",
         "expected an integer, found string"},
        {"integer out of range",
         {{"Main.json", Component(R"({"count": 3000000000})")}},
         "Main.json",
         "/objects/0/components/0/fields/count",
         "out of range"},
        {"wrong element type",
         {{"Main.json", Component(R"({"numbers": [1, 2.5]})")}},
         "Main.json",
         "/objects/0/components/0/fields/numbers/1",
         "expected an integer"},
        {"vector of the wrong size",
         {{"Main.json", Component(R"({"target": [1, 2]})")}},
         "Main.json",
         "/objects/0/components/0/fields/target",
         "array of 3 numbers"},
        {"bad colour",
         {{"Main.json", Component(R"({"tint": "#12345"})")}},
         "Main.json",
         "/objects/0/components/0/fields/tint",
         "expected a colour"},
        {"unknown enum value",
         {{"Main.json", Component(R"({"flavour": "Tea"})")}},
         "Main.json",
         "/objects/0/components/0/fields/flavour",
         "'Tea' is not a value of ContentTest::Flavour"},
        {"dangling object path",
         {{"Main.json", Component(R"({"other": "A/Nowhere"})")}},
         "Main.json",
         "/objects/0/components/0/fields/other",
         "no object at path 'A/Nowhere'"},
        {"ambiguous object path",
         {{"Main.json", Component(R"({"other": "A/Twin"})")}},
         "Main.json",
         "/objects/0/components/0/fields/other",
         "ambiguous"},
        {"component missing on the object",
         {{"Main.json",
           Component(R"({"partner": {"path": "A/B", "type": "ContentTest::Probe"}})")}},
         "Main.json",
         "/objects/0/components/0/fields/partner",
         "has no component 'ContentTest::Probe'"},
        {"component of the wrong type",
         {{"Main.json",
           R"({"objects": [{"name": "A", "components": [{"type": "ContentTest::EarlyProbe"},
             {"type": "ContentTest::Probe", "fields": {"partner": {"path": "A", "type": "ContentTest::EarlyProbe"}}}]}]})"}},
         "Main.json",
         "/objects/0/components/1/fields/partner",
         "does not fit"},
        {"unknown asset",
         {{"Main.json",
           R"({"objects": [{"name": "A", "components": [{"type": "ContentTest::MeshHolder",
             "fields": {"mesh": "missing-cup"}}]}]})"}},
         "Main.json",
         "/objects/0/components/0/fields/mesh",
         "unknown mesh 'missing-cup'"},
        {"missing prefab",
         {{"Main.json", R"({"objects": [{"name": "A", "children": [{"prefab": "Gone.json"}]}]})"}},
         "Main.json",
         "/objects/0/children/0/prefab",
         "prefab file 'Gone.json' does not exist"},
        {"missing template reference",
         {{"Main.json", Component(R"({"spawn": "Gone.json"})")}},
         "Main.json",
         "/objects/0/components/0/fields/spawn",
         "template file 'Gone.json' does not exist"},
        {"file outside the content folder",
         {{"Main.json", Component(R"({"spawn": "../x.json"})")}},
         "Main.json",
         "/objects/0/components/0/fields/spawn",
         "not a file name inside the content folder"},
        {"error inside a prefab names the prefab",
         {{"Main.json", R"({"objects": [{"prefab": "P.json"}]})"},
          {"P.json", R"({"objects": [{"name": "P", "active": 1}]})"}},
         "P.json",
         "/objects/0/active",
         "expected true or false, found number"},
        {"override of a missing object",
         {{"Main.json",
           R"({"objects": [{"prefab": "P.json", "overrides": [{"path": "Q/R", "active": false}]}]})"},
          {"P.json", R"({"objects": [{"name": "P", "children": [{"name": "Q"}]}]})"}},
         "Main.json",
         "/objects/0/overrides/0/path",
         "no object at path 'Q/R'"},
        {"override of a missing component",
         {{"Main.json", R"({"objects": [{"prefab": "P.json", "overrides": [{"path": "",
             "components": {"ContentTest::Probe[1]": {"count": 1}}}]}]})"},
          {"P.json",
           R"({"objects": [{"name": "P", "components": [{"type": "ContentTest::Probe"}]}]})"}},
         "Main.json",
         "/objects/0/overrides/0/components/ContentTest::Probe[1]",
         "has no component"},
        {"prefab cycle",
         {{"Main.json", R"({"objects": [{"prefab": "A.json"}]})"},
          {"A.json", R"({"objects": [{"name": "A", "children": [{"prefab": "B.json"}]}]})"},
          {"B.json", R"({"objects": [{"name": "B", "children": [{"prefab": "A.json"}]}]})"}},
         "B.json",
         "/objects/0/children/0/prefab",
         "prefab cycle: A.json -> B.json -> A.json"},
        {"a prefab of itself",
         {{"Main.json", R"({"objects": [{"name": "A", "children": [{"prefab": "Main.json"}]}]})"}},
         "Main.json",
         "/objects/0/children/0/prefab",
         "prefab cycle: Main.json -> Main.json"},
        {"template reference cycle",
         {{"Main.json", Component(R"({"spawn": "Main.json"})")}},
         "Main.json",
         "/objects/0/components/0/fields/spawn",
         "template reference cycle"},
        {"deep JSON",
         {{"Main.json", R"({"objects": [{"name": "A", "components": [{"type": "ContentTest::Probe",
             "fields": {"numbers": )" +
                            Nested(100000) + "}}]}]}"}},
         "Main.json",
         "",
         "nested deeper than 256 levels"},
    };
    // A chain of prefabs one inside the next, deeper than the cap.
    ErrorCase chain{"deep prefab chain",
                    {{"Main.json", R"({"objects": [{"prefab": "P0.json"}]})"}},
                    "P30.json",
                    "/objects/0/prefab",
                    "nest deeper than 32 levels"};
    // P0 refers to P1 and so on up to P39. Main.json and P0 to P30 make 32 levels, so the
    // reference to P31 inside P30.json is the first beyond the cap. Loading stops there and does
    // not get as far as P40, which is not written.
    for (int i = 0; i < 40; ++i) {
        chain.files["P" + std::to_string(i) + ".json"] =
            R"({"objects": [{"prefab": "P)" + std::to_string(i + 1) + R"(.json"}]})";
    }
    cases.push_back(chain);
    // Prefabs of ten instances of the next: 111,111 objects from six small files.
    ErrorCase multiplying{"prefabs that multiply",
                          {{"Main.json", R"({"objects": [{"prefab": "M0.json"}]})"}},
                          "M0.json",
                          "/objects/0/children/9",
                          "builds more than 100000 objects"};
    // M5 is a single object, M4 is itself and ten of those, 11, and so on through 111, 1111 and
    // 11111 to 111111 for M0. After nine children M0 stands at 1 + 9 * 11111 = 100000, exactly the
    // limit, so the tenth child, index 9, is the one reported.
    for (int i = 0; i < 6; ++i) {
        std::string children;
        // The test on i leaves M5 without children, which ends the chain; otherwise it would refer
        // to an M6.json that does not exist.
        for (int copy = 0; i < 5 && copy < 10; ++copy) {
            // Puts a comma before each entry but the first, as JSON allows none at the end.
            children += (copy ? ", " : "") + std::string(R"({"prefab": "M)") +
                        std::to_string(i + 1) + R"(.json"})";
        }
        multiplying.files["M" + std::to_string(i) + ".json"] =
            R"({"objects": [{"name": "M", "children": [)" + children + "]}]}";
    }
    cases.push_back(multiplying);
    return cases;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ContentErrorTest : public ContentFixture {};

TEST_F(ContentErrorTest, EachKindNamesFileAndPointerAndBuildsNothing) {
    // Some objects exist beforehand, so the count would show both objects left behind by a failed
    // load and existing ones lost to it.
    auto& level = engine.CreateObject("Level");
    level.CreateChild("Existing");
    const std::size_t objectsBefore = ObjectCount();
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Starts each case from nothing. The cases reuse names such as P.json with other contents,
        // and some depend on a file being absent, so leftovers would change the result.
        std::filesystem::remove_all(root);
        for (const auto& [name, text] : c.files) {
            Write(name, text);
        }
        // Main.json is the entry point in each case, even where the error is expected in a file it
        // leads to.
        const Platform::ContentError error = LoadError("Main.json");
        EXPECT_EQ(error.File(), c.file);
        EXPECT_EQ(error.Pointer(), c.pointer);
        EXPECT_THAT(error.Message(), HasSubstr(c.message)) << error.what();
        // The full text opens with the file name as well, so a log line is enough to find the
        // file.
        EXPECT_THAT(error.what(), ::testing::StartsWith(c.file + ":"));
        // Checked after each case, so a leak is reported under the case that caused it.
        EXPECT_EQ(ObjectCount(), objectsBefore);
    }
}

TEST_F(ContentErrorTest, SyntaxErrorsGiveLineAndColumn) {
    Write("Main.json", "{\"objects\": [\n  {\"name\": \"A\",, }]}");
    const Platform::ContentError error = LoadError("Main.json");
    // Both numbers count from 1. On the second line the first comma stands in column 15 and the
    // second, which is the error, in column 16.
    EXPECT_EQ(error.Line(), 2);
    EXPECT_EQ(error.Column(), 16);
    EXPECT_THAT(error.what(), HasSubstr("Main.json:2:16: JSON syntax error"));
}

TEST_F(ContentErrorTest, AFailedLoadCachesNothingAndAFixedFileLoads) {
    Write(
        "Main.json",
        R"({"objects": [{"name": "A", "children": [{"prefab": "P.json"}, {"prefab": "Bad.json"}]}]})");
    Write("P.json", R"({"objects": [{"name": "P"}]})");
    // P.json is valid and listed before Bad.json, whose numeric name makes the load fail.
    Write("Bad.json", R"({"objects": [{"name": 5}]})");
    (void)LoadError("Main.json");
    Write("Bad.json", R"({"objects": [{"name": "Good"}]})");
    // P.json was not at fault, but it gets a new name so that a copy kept from the failed load
    // would show up as the old "P".
    Write("P.json", R"({"objects": [{"name": "P2"}]})");
    auto& built = Platform::Instantiate(*library.LoadTemplate("Main.json"));
    EXPECT_NE(built.Find("Good"), nullptr);
    EXPECT_NE(built.Find("P2"), nullptr);  // P was read again: the failed load left no cache entry
}

TEST_F(ContentErrorTest, ABuildThatThrowsLeavesNothingAndCallsNoLifecycle) {
    // Captured by reference in the factory, so the test can switch it to throwing after
    // registration.
    bool armed = false;
    // Registered with its own factory in place of the default one. The type itself is declared
    // outside the anonymous namespace, because the registry refuses types from inside it.
    library.Registry().Register<Exploding>([&armed]() -> std::unique_ptr<Exploding> {
        if (armed) {
            throw std::runtime_error("out of cups");
        }
        return std::make_unique<Exploding>();
    });
    // The failing component comes last, on the child B, after a Probe on A and another on B, so
    // there is something to undo when it throws.
    Write("Main.json", R"({"objects": [{"name": "A", "components": [{"type": "ContentTest::Probe"}],
      "children": [{"name": "B", "components": [{"type": "ContentTest::Probe"}, {"type": "ContentTest::Exploding"}]}]}]})");
    const auto source = library.LoadTemplate("Main.json");
    // Armed only once the template is loaded, so the exception comes from the build and not from
    // the load.
    armed = true;
    auto& parent = engine.CreateObject("Parent");
    EXPECT_THROW(Platform::Instantiate(*source, &parent), std::runtime_error);
    // No half-built A may stay attached to the parent.
    EXPECT_EQ(parent.ChildCount(), 0u);
    // The Probes record their calls, so an empty list shows that none was started before the whole
    // tree was complete.
    EXPECT_TRUE(Probe::Calls().empty());
}

}  // namespace
}  // namespace ContentTest
