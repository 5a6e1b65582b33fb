// The real game binary started where no display answers: it says so and fails instead of
// playing in a window nobody sees (the timeout only ends a game that would).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/DataFolder.h"

namespace {

TEST(NoDisplay, TheGameSaysThereIsNoDisplayAndExitsNonZero) {
    Testing::DataFolder scratch;
    const std::filesystem::path log = scratch.Path() / "log.txt";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME='" +
        scratch.Path().string() + "' timeout 60 '" BREWLINE_GAME_BINARY "' > '" + log.string() +
        "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::ifstream in(log);
    const std::string output{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
}

}  // namespace
