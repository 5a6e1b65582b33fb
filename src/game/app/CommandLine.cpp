/*
 * Turns the program's arguments into either a run of the game or a text with an exit code.
 * ReadCommandLine only decides, filling a CommandLineAnswer without touching a stream or a window.
 * RunFromCommandLine then acts on that answer: it starts RunGame with the default settings, or
 * writes both texts, one of them empty, to the streams it was given.
 */
#include "game/app/CommandLine.h"

#include <ostream>

#include "game/app/GameApp.h"
#include "platform/base/Application.h"

namespace Brewline {
namespace {

constexpr const char* kUsage = "usage: brewline [--help] [--version]\n";

constexpr int kUsageExitCode = 2;

std::string HelpText() {
    return std::string(kUsage) +
           "\n"
           "Opens the game window and plays; progress is saved in the player's data folder.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n";
}

CommandLineAnswer UsageError(const std::string& arg) {
    const std::string problem = arg.starts_with("-") ? "unknown option \"" + arg + "\""
                                                     : "unexpected argument \"" + arg + "\"";
    return {.exitCode = kUsageExitCode, .err = "brewline: " + problem + "\n" + kUsage};
}

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args) {
    bool help = false;
    // The loop goes through the arguments before help is answered, so "--help foo" ends as a usage
    // error, not as the help.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg != "--version") {
            return UsageError(arg);
        }
    }
    if (help) {
        return {.out = HelpText()};
    }
    // Help and errors have returned by now, so whatever is left is "--version", once or repeated.
    if (!args.empty()) {
        return {.out = "brewline " + Platform::Application::Version() + "\n"};
    }
    return {.runGame = true};
}

int RunFromCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLineAnswer answer = ReadCommandLine(args);
    if (answer.runGame) {
        return RunGame({});
    }
    out << answer.out;
    err << answer.err;
    return answer.exitCode;
}

}  // namespace Brewline
