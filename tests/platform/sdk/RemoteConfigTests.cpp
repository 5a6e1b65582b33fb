/*
 * Checks that settings read from a JSON file override the caller's defaults only where a usable
 * value exists. Some tests write remote_config.json to a data folder and ask the shared Sdk
 * source, which reads once; others build JsonRemoteConfig directly to load again or to skip the
 * file. A log capture, created before the load or lookup it watches, counts the warnings. An
 * unusable file costs one warning at loading, a value of the wrong type one per key when it is
 * asked for.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/sdk/RemoteConfigSource.h"
#include "platform/sdk/Sdk.h"
#include "support/DataFolder.h"

namespace {

using Platform::JsonRemoteConfig;

// A missing file is a normal state, not a fault: every getter hands back its argument and nothing
// is logged.
TEST(RemoteConfig, AMissingFileAnswersEveryDefault) {
    Testing::DataFolder folder;
    Platform::LogCapture log;
    const Platform::RemoteConfigSource& config = Platform::Sdk::RemoteConfig();
    EXPECT_EQ(config.GetInt("LoopAfterRW", 120), 120);
    EXPECT_FLOAT_EQ(config.GetFloat("Speed", 1.5f), 1.5f);
    EXPECT_EQ(config.GetString("Greeting", "hello"), "hello");
    EXPECT_TRUE(config.GetBool("Enabled", true));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RemoteConfig, FileValuesOverrideDefaultsOnlyForKeysPresent) {
    Testing::DataFolder folder;
    folder.Write("remote_config.json",
                 R"({"LoopInterstitial": 45, "Speed": 2.25, "Greeting": "hi", "Enabled": false})");
    // For the keys in the file, each default below differs from the stored value, so a getter that
    // ignored the file would fail.
    const Platform::RemoteConfigSource& config = Platform::Sdk::RemoteConfig();
    EXPECT_EQ(config.GetInt("LoopInterstitial", 90), 45);
    EXPECT_EQ(config.GetInt("LoopAfterRW", 120), 120);
    EXPECT_EQ(config.GetInt("IgnoredInterstitial", 90), 90);
    EXPECT_FLOAT_EQ(config.GetFloat("Speed", 1.0f), 2.25f);
    EXPECT_EQ(config.GetString("Greeting", "hello"), "hi");
    EXPECT_FALSE(config.GetBool("Enabled", true));
}

TEST(RemoteConfig, TheFileIsReadOnceAtFirstUse) {
    Testing::DataFolder folder;
    folder.Write("remote_config.json", R"({"LoopInterstitial": 45})");
    EXPECT_EQ(Platform::Sdk::RemoteConfig().GetInt("LoopInterstitial", 90), 45);
    // Changes the disk only; the first lookup has already loaded 45, and that stays in force.
    folder.Write("remote_config.json", R"({"LoopInterstitial": 30})");
    EXPECT_EQ(Platform::Sdk::RemoteConfig().GetInt("LoopInterstitial", 90), 45)
        << "a value delivered later reaches the game at the next start only";
}

TEST(RemoteConfig, AMalformedFileAnswersDefaultsAndWarnsOnceNamingTheFile) {
    Testing::DataFolder folder;
    // Three ways to be unusable: an object cut off after a value, valid JSON whose root is not an
    // object, and an empty file. The 45 in the cut-off text must not be salvaged.
    for (const char* contents : {R"({"LoopInterstitial": 45,)", R"([45])", ""}) {
        // A new capture for each pass starts the count at zero. Two lookups follow and still leave
        // one line, because the warning belongs to the load.
        Platform::LogCapture log;
        folder.Write("remote_config.json", contents);
        // Loads directly, since the shared source would keep its first answer for all three
        // contents.
        const auto reread = JsonRemoteConfig::FromFile(folder / "remote_config.json");
        EXPECT_EQ(reread->GetInt("LoopInterstitial", 90), 90) << contents;
        EXPECT_EQ(reread->GetString("LoopInterstitial", "x"), "x") << contents;
        ASSERT_EQ(log.Lines().size(), 1u) << contents;
        EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find((folder / "remote_config.json").string()),
                  std::string::npos)
            << log.Lines()[0].text;
        std::filesystem::remove(folder / "remote_config.json");
    }
}

// One JSON value and the answer expected from each getter; a column that holds the getter's
// default means that no conversion takes place.
struct Conversion {
    const char* value;  // JSON
    int asInt;
    float asFloat;
    const char* asString;
    bool asBool;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Conversion. Failures then show the JSON text instead of raw bytes.
void PrintTo(const Conversion& c, std::ostream* out) {
    *out << c.value;
}

class RemoteConversion : public ::testing::TestWithParam<Conversion> {};

// Defaults used below: int -1, float -1, string "default", bool true (false where bool converts).
TEST_P(RemoteConversion, EachGetterConvertsOrAnswersItsDefault) {
    Platform::LogCapture log;
    // The value is spliced in as raw JSON: 45 gives {"k": 45}, a number, while a value with its
    // own quotes gives {"k": "45"}, a string.
    const JsonRemoteConfig config(
        nlohmann::json::parse(std::string("{\"k\": ") + GetParam().value + "}"), "test");
    EXPECT_EQ(config.GetInt("k", -1), GetParam().asInt);
    EXPECT_FLOAT_EQ(config.GetFloat("k", -1.0f), GetParam().asFloat);
    EXPECT_EQ(config.GetString("k", "default"), GetParam().asString);
    EXPECT_EQ(config.GetBool("k", true), GetParam().asBool);
}

// Text converts only as a whole, so "45s" is no number. Fractions are not truncated: 2.5 answers
// -1 as an int. 3000000000 exceeds the int maximum of 2147483647 but still converts to float.
// Numbers do not become strings, yet the string "false" does become a bool.
INSTANTIATE_TEST_SUITE_P(Values, RemoteConversion,
                         ::testing::Values(Conversion{"45", 45, 45.0f, "default", true},
                                           Conversion{"-7", -7, -7.0f, "default", true},
                                           Conversion{"\"45\"", 45, 45.0f, "45", true},
                                           Conversion{"2.5", -1, 2.5f, "default", true},
                                           Conversion{"\"2.5\"", -1, 2.5f, "2.5", true},
                                           Conversion{"3000000000", -1, 3e9f, "default", true},
                                           Conversion{"\"45s\"", -1, -1.0f, "45s", true},
                                           Conversion{"false", -1, -1.0f, "default", false},
                                           Conversion{"\"false\"", -1, -1.0f, "false", false},
                                           Conversion{"null", -1, -1.0f, "default", true},
                                           Conversion{"[1]", -1, -1.0f, "default", true}));

TEST(RemoteConfig, AValueOfTheWrongTypeWarnsOncePerKeyNamingKeyAndOrigin) {
    Platform::LogCapture log;
    // nlohmann turns a list of pairs that begin with a string into an object. The second argument
    // is just a label for the warning; no file is read.
    const JsonRemoteConfig config(nlohmann::json{{"LoopInterstitial", "soon"}},
                                  "remote_config.json");
    EXPECT_EQ(config.GetInt("LoopInterstitial", 90), 90);
    EXPECT_EQ(config.GetInt("LoopInterstitial", 90), 90);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("LoopInterstitial"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("remote_config.json"), std::string::npos);
}

}  // namespace

namespace {

// Hostile or damaged files: each start answers the defaults at once with one warning naming the
// file, and never hangs, aborts or prints without a bound.
TEST(RemoteConfig, ADeepHugeDirectoryOrFifoFileAnswersDefaultsWithOneWarning) {
    // make puts the unusable thing at the given path, and says is a phrase the warning must
    // contain, so each case is refused for its own reason.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* says;
    };
    const std::vector<Case> cases{
        {"nested 60000 deep",
         [](const std::filesystem::path& file) {
             // The brackets balance, so the text is well-formed JSON and depth alone is the reason
             // to refuse it.
             std::ofstream(file) << "{\"LoopInterstitial\": " << std::string(60000, '[')
                                 << std::string(60000, ']') << "}";
         },
         "nested deeper than"},
        {"2 MB",
         [](const std::filesystem::path& file) {
             // 2u << 20 is 2097152 characters. The string itself would be a valid Greeting, so the
             // default answered below shows that the whole file was dropped.
             std::ofstream(file) << "{\"Greeting\": \"" << std::string(2u << 20, 'x') << "\"}";
         },
         "larger than"},
        {"a directory",
         [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
         "a directory"},
        {"a FIFO", [](const std::filesystem::path& file) { ::mkfifo(file.c_str(), 0600); },
         "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::DataFolder folder;
        const std::filesystem::path file = folder / "remote_config.json";
        c.make(file);
        Platform::LogCapture log;
        // The FIFO has no writer, and an ordinary blocking open for reading would wait for one
        // without end, so returning at all is part of the check.
        const auto config = JsonRemoteConfig::FromFile(file);
        EXPECT_EQ(config->GetInt("LoopInterstitial", 90), 90);
        EXPECT_EQ(config->GetString("Greeting", "hello"), "hello");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;
        // The bound holds for the full line, path included, even when the file has two million
        // characters.
        EXPECT_LT(log.Lines()[0].text.size(), 400u);
    }
}

TEST(RemoteConfig, AValueOfTheWrongTypeIsShownBoundedInItsWarning) {
    Testing::DataFolder folder;
    // Twenty levels still load, unlike 60000, so the complaint comes from the lookup. The
    // outermost array holds one element, the next array, hence "an array of 1 values".
    folder.Write("remote_config.json", "{\"Greeting\": " + std::string(20, '[') +
                                           std::string(20, ']') + ", \"Speed\": \"" +
                                           std::string(5000, 'x') + "\"}");
    Platform::LogCapture log;
    const auto config = JsonRemoteConfig::FromFile(folder / "remote_config.json");
    EXPECT_EQ(config->GetString("Greeting", "hello"), "hello");
    EXPECT_FLOAT_EQ(config->GetFloat("Speed", 1.5f), 1.5f);
    // One line for each key, in the order of the lookups: Greeting first, then Speed with its 5000
    // characters cut short.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].text.find("\"Greeting\" = an array of 1 values is not a string"),
              std::string::npos)
        << log.Lines()[0].text;
    EXPECT_LT(log.Lines()[1].text.size(), 400u);
}

}  // namespace
