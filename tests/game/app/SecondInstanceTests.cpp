/*
 * Holds the lock on a player folder and then starts the game and the simulation runner on that
 * folder in turn. Both have to return 1, name the folder and leave no save in it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/sim/SimTool.h"
#include "platform/base/Log.h"
#include "platform/prefs/FolderLock.h"
#include "support/DataFolder.h"

namespace Brewline {
namespace {

using ::testing::HasSubstr;

// While one instance holds the player's folder, a second one started on it says so and exits
// with 1 before it reads or writes anything there.
TEST(SecondInstance, OnAHeldDataFolderExitsWithOneNamingTheFolderAndLeavesItAsItIs) {
    Testing::DataFolder scratch;
    const std::filesystem::path folder = scratch / "player";
    std::string error;
    // Plays the part of the running instance, so it has to stay in scope until the loop is done.
    const auto first = Platform::FolderLock::Take(folder, error);
    ASSERT_NE(first, nullptr) << error;
    struct Case {
        const char* name;
        // The two programs report in different places, the game in the log and the runner on its
        // error stream, so each start gathers its own text into said.
        std::function<int(std::string& said)> start;
        const char* says;
    };
    const std::vector<Case> cases{
        {"the game",
         [&folder](std::string& said) {
             Platform::LogCapture log;
             // Limited to one frame, so the call also ends if the start is not refused.
             const int code = RunGame({.dataFolder = folder, .sound = false, .maxFrames = 1});
             for (const std::string& line : log.Texts()) {
                 said += line + "\n";
             }
             return code;
         },
         "the game is already running with the data folder "},
        {"the runner",
         [&folder](std::string& said) {
             std::ostringstream out;
             std::ostringstream err;
             const int code = Sim::RunSimTool({"play", "--levels", "0", "--data", folder.string()},
                                              out, err, false);
             said = err.str();
             return code;
         },
         "another game or run is using the data folder "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string said;
        EXPECT_EQ(c.start(said), 1);
        // The folder's path has to follow the wording directly.
        EXPECT_THAT(said, HasSubstr(c.says + folder.string()));
        EXPECT_FALSE(std::filesystem::exists(folder / "save.dat"));
    }
}

}  // namespace
}  // namespace Brewline
