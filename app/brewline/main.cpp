// The game: a window, the first scene of the build list, real time at 60 frames per second
// (`brewline --help` lists the options).
#include <iostream>
#include <string>
#include <vector>

#include "game/app/CommandLine.h"

int main(int argc, char** argv) {
    return Brewline::RunFromCommandLine({argv + 1, argv + argc}, std::cout, std::cerr);
}
