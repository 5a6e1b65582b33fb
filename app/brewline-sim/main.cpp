// The headless runner: `brewline-sim play` lets a bot play the shipped levels and prints how
// each went; `brewline-sim shots` draws a level in play offscreen and writes PNGs
// (Brewline::Sim::RunSimTool has the details).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "game/sim/SimTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Brewline::Sim::RunSimTool(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0);
}
