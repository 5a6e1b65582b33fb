// The designer's content tool: `brewline-content [--root DIR] check|normalise PATH...` loads
// content files, runs every behaviour's OnValidate and checks or writes their normal form
// (Platform::RunContentTool has the details).
#include <iostream>
#include <string>
#include <vector>

#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentTool.h"
#include "platform/scene/Engine.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Platform::Engine engine;
    const auto registerTypes = [](Platform::ComponentRegistry& registry) {
        Platform::RegisterPlatformComponents(registry);
        Brewline::RegisterGameComponents(registry);
    };
    return Platform::RunContentTool(args, registerTypes, std::cout, std::cerr);
}
