/*
 * Builds live objects from templates and checks that what the JSON says arrives in them: field
 * values, references, placement, wake-up order and assets. Each test writes a file, loads it
 * through the library and instantiates the template, sometimes more than once. References are
 * compared by address, which shows that they lead to the built objects themselves. The wake-up
 * test reads the log shared by the probes, so it clears that log between its two phases.
 */
#include <gmock/gmock.h>

#include "ContentFixture.h"

namespace ContentTest {
namespace {

using ::testing::ElementsAre;

// Cup A refers forward to Cup B and Cup B refers back to Cup A, so neither order of building alone
// could resolve both. Reference paths start with the name of the file's root object, as in
// "Board/Cup B".
constexpr std::string_view kBoard = R"({"objects": [{
  "name": "Board", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "children": [
    {"name": "Cup A", "tag": "Coffee", "components": [{"type": "ContentTest::Probe", "fields": {
        "flag": true, "count": -7, "speed": 2.5, "label": "first", "flavour": "Latte",
        "offset": [1, 2], "target": [3, 4, 5], "tint": "#FF000080", "numbers": [1, 2, 3],
        "flavours": ["Mocha", "Espresso"], "other": "Board/Cup B", "anchor": "Board",
        "partner": {"path": "Board/Cup B", "type": "ContentTest::Probe"},
        "partners": [{"path": "Board/Cup B", "type": "ContentTest::Probe"}, null]}}]},
    {"name": "Cup B", "active": false, "components": [
        {"type": "ContentTest::Probe", "enabled": false, "fields": {"other": "Board/Cup A"}}]}
  ]}]})";

class InstantiateTest : public ContentFixture {};

TEST_F(InstantiateTest, EveryFieldKindReachesTheBuiltComponent) {
    Write("Board.json", kBoard);
    auto& board = Platform::Instantiate(*library.LoadTemplate("Board.json"));
    const auto& a = *board.Find("Cup A")->GetComponent<Probe>();
    auto& cupB = *board.Find("Cup B");

    EXPECT_TRUE(a.flag);
    EXPECT_EQ(a.count, -7);
    EXPECT_FLOAT_EQ(a.speed, 2.5f);
    EXPECT_EQ(a.label, "first");
    EXPECT_EQ(a.flavour, Flavour::Latte);
    EXPECT_EQ(a.offset, glm::vec2(1, 2));
    EXPECT_EQ(a.target, glm::vec3(3, 4, 5));
    EXPECT_FLOAT_EQ(a.tint.r, 1.0f);
    EXPECT_FLOAT_EQ(a.tint.g, 0.0f);
    // The last hex pair of "#FF000080" is alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(a.tint.a, 128 / 255.0f, 1e-6);
    EXPECT_THAT(a.numbers, ElementsAre(1, 2, 3));
    EXPECT_THAT(a.flavours, ElementsAre(Flavour::Mocha, Flavour::Espresso));
    EXPECT_EQ(a.other, &cupB);
    EXPECT_EQ(a.anchor, &board.GetTransform());
    EXPECT_EQ(a.partner, cupB.GetComponent<Probe>());
    // A null entry keeps its place in the list, so the vector has two elements rather than one.
    EXPECT_THAT(a.partners, ElementsAre(cupB.GetComponent<Probe>(), nullptr));
    EXPECT_EQ(board.Find("Cup A")->Tag(), "Coffee");
    EXPECT_FALSE(cupB.ActiveSelf());
    EXPECT_FALSE(cupB.GetComponent<Probe>()->Enabled());
    EXPECT_EQ(board.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(board.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(board.GetTransform().LocalScale(), glm::vec3(2));
}

TEST_F(InstantiateTest, TwoCopiesAreIndependentAndPointInsideThemselves) {
    Write("Board.json", kBoard);
    const auto board = library.LoadTemplate("Board.json");
    auto& parent = engine.CreateObject("Level");
    auto& first = Platform::Instantiate(*board, &parent);
    auto& second = Platform::Instantiate(*board, &parent);

    ASSERT_NE(&first, &second);
    EXPECT_EQ(first.Parent(), &parent);
    // Sibling indices count from zero, so the second copy under the same parent has index 1.
    EXPECT_EQ(second.SiblingIndex(), 1);
    // Local placement is the template's, under the new parent.
    EXPECT_EQ(second.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // Checking both copies matters: references resolved once for the template would make the
    // second copy point into the first.
    for (auto* copy : {&first, &second}) {
        auto* a = copy->Find("Cup A")->GetComponent<Probe>();
        auto* b = copy->Find("Cup B")->GetComponent<Probe>();
        EXPECT_EQ(a->other, &b->Object());
        EXPECT_EQ(a->partner, b);
        EXPECT_EQ(b->other, &a->Object());
        EXPECT_EQ(a->anchor, &copy->GetTransform());
    }
    // The second copy must keep the -7 from the file.
    first.Find("Cup A")->GetComponent<Probe>()->count = 99;
    EXPECT_EQ(second.Find("Cup A")->GetComponent<Probe>()->count, -7);
}

TEST_F(InstantiateTest, TemplatesAreParsedOnceAndBuildWithoutTheFile) {
    Write("Board.json", kBoard);
    const auto board = library.LoadTemplate("Board.json");
    // Equal pointers show that both spellings of the name lead to one cached template.
    EXPECT_EQ(library.LoadTemplate("./Board.json"), board);
    // With the file gone, the load and the build below can succeed only from what the library and
    // the template hold.
    std::filesystem::remove(root / "Board.json");
    EXPECT_EQ(library.LoadTemplate("Board.json"), board);
    EXPECT_EQ(Platform::Instantiate(*board).ChildCount(), 2u);
    // Three objects: the board itself and its two cups, whereas ChildCount leaves the board out.
    EXPECT_EQ(board->ObjectCount(), 3u);
}

TEST_F(InstantiateTest, AwakeRunsAfterTheWholeCopyInExecutionOrderAndSkipsInactiveObjects) {
    Write("Tree.json", kWakeOrderTree);
    auto& tree = Platform::Instantiate(*library.LoadTemplate("Tree.json"));
    // EarlyProbe has execution order -5, so it wakes before all the Probes although its object is
    // the last sibling. The Probes follow in tree order, each with Awake directly before its own
    // OnEnable. Asleep logs nothing.
    EXPECT_THAT(Probe::Calls(),
                ElementsAre("EarlyAwake:Early", "Awake:Root", "OnEnable:Root", "Awake:Late",
                            "OnEnable:Late", "Awake:Early", "OnEnable:Early"));
    Probe::Calls().clear();
    // Activation runs the Awake and OnEnable that were held back at build time.
    tree.Find("Asleep")->SetActive(true);
    EXPECT_THAT(Probe::Calls(), ElementsAre("Awake:Asleep", "OnEnable:Asleep"));
}

TEST_F(InstantiateTest, AssetsResolveByNameThroughTheTable) {
    auto ready = std::make_shared<Mesh>(Mesh{"hand-made"});
    // "cup" is added as a ready object, so the holder must share that very pointer. "bowl" was
    // never added and comes from the loader declared for the "mesh" kind, which copies the name
    // into source.
    library.Registry().Assets().Add<Mesh>("cup", ready);
    Write("Holder.json", R"({"objects": [{"name": "H", "children": [
      {"name": "A", "components": [{"type": "ContentTest::MeshHolder", "fields": {"mesh": "cup"}}]},
      {"name": "B", "components": [{"type": "ContentTest::MeshHolder", "fields": {"mesh": "bowl"}}]},
      {"name": "C", "components": [{"type": "ContentTest::MeshHolder", "fields": {"mesh": null}}]}]}]})");
    auto& holder = Platform::Instantiate(*library.LoadTemplate("Holder.json"));
    EXPECT_EQ(holder.Find("A")->GetComponent<MeshHolder>()->mesh, ready);
    EXPECT_EQ(holder.Find("B")->GetComponent<MeshHolder>()->mesh->source, "bowl");
    // An explicit null in the file is a valid empty reference, not a failed lookup.
    EXPECT_EQ(holder.Find("C")->GetComponent<MeshHolder>()->mesh, nullptr);
}

}  // namespace
}  // namespace ContentTest
