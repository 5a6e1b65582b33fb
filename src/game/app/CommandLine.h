#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Brewline {

/// What the command line asks of `brewline`: run the game, or print a text and exit.
struct CommandLineAnswer {
    bool runGame = false;
    /// The process exit code when the game does not run.
    int exitCode = 0;
    /// Printed on standard output (the help, the version).
    std::string out{};
    /// Printed on standard error (what was wrong, then the usage line).
    std::string err{};
};

/// Reads the arguments after the program name: none runs the game, "--help" (or "-h") and
/// "--version" answer and exit 0 (the help when both are given), and any other argument is an
/// error that exits 2.
[[nodiscard]] CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args);

/// Runs the game or prints the answer, as ReadCommandLine says; returns the exit code.
int RunFromCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Brewline
