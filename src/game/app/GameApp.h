#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/render/GlRenderBackend.h"

namespace Brewline {

/// The scene the game is played in; the build list may put a loading scene before it.
inline constexpr const char* kGameSceneFile = "scenes/Game.json";

/// How the game runs: where its content and save live, its window, and hooks for tests.
struct GameAppDef {
    /// The content folder (holds scenes.json). Default: the one the build was made from.
    std::filesystem::path contentRoot = DefaultContentRoot();
    /// Where the save and preferences go; empty keeps the player's own folder.
    std::filesystem::path dataFolder{};
    Platform::WindowDef window{};
    /// Sound through the system's device (falls back to silence when there is none); false is
    /// silent from the start.
    bool sound = true;
    /// Stop after this many frames; 0 runs until the window closes.
    long maxFrames = 0;
    /// Called before each frame with the frame's number (tests push SDL events here).
    std::function<void(long frame)> beforeFrame{};

    [[nodiscard]] static std::filesystem::path DefaultContentRoot();
};

/// Opens the window, loads the first scene of the build list (the loading screen, which loads
/// the game scene) and runs the frame loop in real time at the application's target frame rate
/// until the window is closed (a pause, which saves, then a quit) or `maxFrames` have run.
/// Returns the process exit code: 0 after a normal end, 1 when the window or the content could
/// not be opened (the reason is logged). After the first frame drawn with the game scene active
/// it logs "game state: " and the state's name (GameStateName), and so again at every change of
/// state: what a driver of the window waits for.
int RunGame(const GameAppDef& def);

/// Lands what is still on its way into the data folder, the save written off the frame (its
/// outcome reported) and the buffered analytics reports, so that the folder can be let go.
void SettleDataFolder();

}  // namespace Brewline
