/*
 * Checks how arguments become an answer and how that answer is delivered. ReadCommandLine either
 * lets the game run or fills in an exit code with text for one of two streams; RunFromCommandLine
 * writes that text and returns the code. Help and version go to the output with code 0, while a
 * bad argument goes to the error stream with code 2 and the usage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/app/CommandLine.h"
#include "platform/base/Application.h"

namespace Brewline {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

TEST(CommandLine, NoArgumentsRunTheGame) {
    EXPECT_TRUE(ReadCommandLine({}).runGame);
}

TEST(CommandLine, AnswersOrRefusesWithoutRunningTheGame) {
    Platform::Application::SetVersion("9.8.7");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        std::string err;
    };
    // Two mixed cases fix the precedence: help wins over an earlier --version, and an unknown
    // option is refused even after --help.
    const std::vector<Case> cases{
        {{"--help"}, 0, "usage: brewline [--help] [--version]", ""},
        {{"-h"}, 0, "--version  show the version and exit", ""},
        {{"--version"}, 0, "brewline 9.8.7\n", ""},
        {{"--version", "--help"}, 0, "-h, --help", ""},
        {{"--fullscreen"}, 2, "", "brewline: unknown option \"--fullscreen\""},
        {{"--help", "-x"}, 2, "", "unknown option \"-x\""},
        {{"level5"}, 2, "", "unexpected argument \"level5\""},
    };
    for (const Case& c : cases) {
        const std::string name = ::testing::PrintToString(c.args);
        const CommandLineAnswer answer = ReadCommandLine(c.args);
        EXPECT_FALSE(answer.runGame) << name;
        EXPECT_EQ(answer.exitCode, c.exitCode) << name;
        // An empty out marks a refusal. The line break before "usage" requires the usage text to
        // start on a line of its own after the error.
        if (c.out.empty()) {
            EXPECT_THAT(answer.out, IsEmpty()) << name;
            EXPECT_THAT(answer.err, HasSubstr(c.err)) << name;
            EXPECT_THAT(answer.err, HasSubstr("\nusage: brewline ")) << name;
        } else {
            EXPECT_THAT(answer.out, HasSubstr(c.out)) << name;
            EXPECT_THAT(answer.err, IsEmpty()) << name;
        }
    }
    // The version is shared by the whole process, so the test does not leave its own behind.
    Platform::Application::SetVersion("");
}

TEST(CommandLine, PrintsTheAnswerOnItsStreams) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunFromCommandLine({"--bogus"}, out, err), 2);
    EXPECT_THAT(out.str(), IsEmpty());
    EXPECT_THAT(err.str(), StartsWith("brewline: unknown option \"--bogus\"\nusage: brewline"));

    // The same streams are used again; out was still empty after the refusal, so the whole string
    // can be compared.
    EXPECT_EQ(RunFromCommandLine({"--version"}, out, err), 0);
    EXPECT_EQ(out.str(), "brewline " + Platform::Application::Version() + "\n");
}

}  // namespace
}  // namespace Brewline
