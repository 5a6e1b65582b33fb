/*
 * Drives the content tool through its command-line arguments and judges it by exit code, captured
 * output and the files left on disk. Each test starts with a scene list already in normal form and
 * a prefab that is not, then runs the check or normalise command one or more times. Exit code 0
 * means success, 1 a problem with the content or its location, and 2 a command line that could not
 * be understood.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "ContentFixture.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentNormaliser.h"
#include "platform/content/ContentTool.h"

namespace ContentTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Loose in two ways: it spells out the defaults "active": true and "count": 0, and its line layout
// is not the normal one.
constexpr std::string_view kLoose = R"({"objects": [{"name": "Cup", "active": true,
  "components": [{"type": "ContentTest::Probe", "fields": {"label": "cup", "count": 0}}]}]})";

class ContentToolTest : public ContentFixture {
protected:
    ContentToolTest() {
        Write("scenes.json", "{\n  \"scenes\": []\n}\n");
        Write("prefabs/Cup.json", kLoose);
    }

    int Run(std::vector<std::string> args) {
        // Both streams are emptied first, so expectations see the latest run only.
        out.str("");
        err.str("");
        // The tool is handed the same registrations as the fixture's own library, which lets a
        // test compare the tool's output with a direct NormaliseContentFile call.
        const auto registerTypes = [](Platform::ComponentRegistry& registry) {
            Platform::RegisterPlatformComponents(registry);
            RegisterTestComponents(registry);
        };
        return Platform::RunContentTool(args, registerTypes, out, err);
    }

    std::string Path(const std::string& name) const { return (root / name).string(); }

    std::string Read(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ContentToolTest, CheckFailsOnFilesNotInNormalFormAndNormaliseFixesThem) {
    EXPECT_EQ(Run({"check", Path("prefabs/Cup.json")}), 1);
    EXPECT_THAT(err.str(), HasSubstr(Path("prefabs/Cup.json") + ": not in normal form"));
    // A check reports the file but must not rewrite it.
    EXPECT_EQ(Read("prefabs/Cup.json"), kLoose);

    EXPECT_EQ(Run({"normalise", Path("prefabs/Cup.json")}), 0);
    EXPECT_THAT(out.str(), HasSubstr(Path("prefabs/Cup.json") + ": normalised"));
    EXPECT_EQ(Read("prefabs/Cup.json"),
              Platform::NormaliseContentFile(library, "prefabs/Cup.json"));
    EXPECT_EQ(Run({"check", Path("prefabs/Cup.json")}), 0) << err.str();
    // A file already in normal form succeeds without being reported as normalised.
    EXPECT_EQ(Run({"normalise", Path("prefabs/Cup.json")}), 0);
    EXPECT_THAT(out.str(), Not(HasSubstr("normalised")));
    EXPECT_TRUE(Probe::Calls().empty());
}

TEST_F(ContentToolTest, AFolderMeansEveryJsonFileUnderItAndEachFailureIsReported) {
    Write("levels/Broken.json", R"({"objects": [{"name": "L", "active": "yes"}]})");
    Write("levels/notes.txt", "not content");
    EXPECT_EQ(Run({"normalise", root.string()}), 1);
    EXPECT_THAT(err.str(),
                HasSubstr("levels/Broken.json: /objects/0/active: expected true or false"));
    // The three are scenes.json, prefabs/Cup.json and levels/Broken.json; notes.txt is not
    // counted.
    EXPECT_THAT(err.str(), HasSubstr("1 of 3 files could not be normalised"));
    EXPECT_EQ(Read("levels/Broken.json"), R"({"objects": [{"name": "L", "active": "yes"}]})");

    Write("levels/Broken.json", "{\n  \"objects\": []\n}\n");
    // Only Broken.json was repaired by hand. Cup.json passes because the earlier run normalised it
    // despite the failure beside it.
    EXPECT_EQ(Run({"check", root.string()}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("3 files in normal form"));
}

TEST_F(ContentToolTest, TheContentFolderIsFoundOrGivenAndFilesMustBeInsideIt) {
    // Borrowing the unique folder name keeps this sibling file from clashing with other runs.
    const auto outside = root.parent_path() / (root.filename().string() + "-outside.json");
    std::ofstream(outside) << "{\"objects\": []}\n";
    EXPECT_EQ(Run({"--root", root.string(), "check", outside.string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("not a file name inside the content folder"));
    EXPECT_EQ(Run({"check", outside.string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("no content folder"));
    std::filesystem::remove(outside);

    // Without scenes.json the folder is still accepted, because --root names it outright.
    std::filesystem::remove(root / "scenes.json");
    Write("Main.json", "{\n  \"objects\": []\n}\n");
    EXPECT_EQ(Run({"--root", root.string(), "check", Path("Main.json")}), 0) << err.str();
}

TEST_F(ContentToolTest, BadUsageSaysHow) {
    // In order: no arguments, no files, an unknown command, an option without its value, and a
    // root without a command.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"check"}, {"lint", "x.json"}, {"--root"}, {"--root", "dir"}};
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), 2);
        EXPECT_THAT(err.str(), HasSubstr("usage: brewline-content"));
    }
}

}  // namespace
}  // namespace ContentTest
