#include "game/app/GameApp.h"

#include <exception>
#include <memory>
#include <string>

#include "core/Game.h"
#include "game/app/GameComponents.h"
#include "game/app/WindowMemory.h"
#include "platform/app/PlatformComponents.h"
#include "platform/app/RealTimeDriver.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/FolderLock.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "save/Save.h"

namespace Brewline {
namespace {

Platform::GlRenderBackend* OpenWindow(Platform::Engine& engine, const Platform::WindowDef& window) {
    std::string error;
    std::unique_ptr<Platform::GlRenderBackend> backend =
        Platform::GlRenderBackend::Open(window, error);
    if (!backend) {
        Platform::Log::Error("cannot open the game window: " + error);
        return nullptr;
    }
    Platform::Log::Info("drawing with " + backend->Description());
    Platform::GlRenderBackend* opened = backend.get();
    engine.GetSystem<Platform::RenderSystem>().SetBackend(std::move(backend));
    // Reads the window's events from the first frame on.
    engine.GetSystem<Platform::InputSystem>();
    return opened;
}

// The game scene's build index, or -1 after logging why there is none.
int FindGameScene(Platform::ContentLibrary& content) {
    try {
        const int index = content.BuildIndexOf(kGameSceneFile);
        if (index < 0) {
            Platform::Log::Error(std::string("cannot find the game scene: ") +
                                 Platform::ContentLibrary::kBuildList + " does not list " +
                                 kGameSceneFile);
        }
        return index;
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("cannot read the build list: ") + error.what());
        return -1;
    }
}

bool LoadFirstScene() {
    try {
        // Alone: once the loading screen unloads, the scene it loaded is the one left active.
        (void)Platform::SceneManager::Get().LoadScene(0, Platform::LoadSceneMode::Single);
        return true;
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("cannot load the first scene: ") + error.what());
        return false;
    }
}

// Before anything reads the save: a second instance on the folder would read progress that the
// first is about to replace, and later save over it.
std::unique_ptr<Platform::FolderLock> LockDataFolder() {
    const std::filesystem::path& folder = Platform::Application::PersistentDataPath();
    std::string error;
    std::unique_ptr<Platform::FolderLock> lock = Platform::FolderLock::Take(folder, error);
    if (!lock) {
        Platform::Log::Error("the game is already running with the data folder " + folder.string() +
                             " (" + error + "); close it first");
    }
    return lock;
}

void LogGameState(Trellis::UI::GameStateEnum state) {
    Platform::Log::Info("game state: " + std::string(Trellis::UI::GameStateName(state)));
}

// From the first frame drawn on, the log says which state the game shows and each change of it,
// so that whoever drives the window (the end-to-end test) acts when the game is ready rather
// than after a guessed delay.
void ReportGameStates() {
    LogGameState(Trellis::Core::Game::CurrentState());
    Trellis::Core::Game::OnStateChanged.Subscribe(&LogGameState);
}

}  // namespace

std::filesystem::path GameAppDef::DefaultContentRoot() {
    return BREWLINE_CONTENT_DIR;
}

int RunGame(const GameAppDef& def) {
    if (!def.dataFolder.empty()) {
        Platform::Application::SetPersistentDataPath(def.dataFolder);
    }
    const std::unique_ptr<Platform::FolderLock> lock = LockDataFolder();
    if (!lock) {
        return 1;
    }
    // Chosen before the engine makes its mixer; with no sound card the device falls back to
    // silence, with no controller rumble does nothing.
    Platform::AudioSystem::SetOutput(def.sound ? Platform::AudioOutput::Device
                                               : Platform::AudioOutput::Silent);
    Platform::Haptics::UseDevice();

    Platform::Engine engine;
    const Platform::GlRenderBackend* window = OpenWindow(engine, WindowMemory::Recall(def.window));
    if (!window) {
        return 1;
    }
    Platform::ContentLibrary content(def.contentRoot);
    Platform::RegisterPlatformComponents(content.Registry());
    RegisterGameComponents(content.Registry());
    const int gameScene = FindGameScene(content);
    if (gameScene < 0 || !LoadFirstScene()) {
        return 1;
    }

    // The loading screen draws no faster than play will: an unpaced loop would only spin a core
    // while the worker loads.
    Platform::Application::SetTargetFrameRate(Trellis::Core::Game::kTargetFrameRate);
    Platform::RealTimeDriver driver(engine);
    long frame = 0;
    bool reporting = false;
    driver.Run({.beforeFrame =
                    [&] {
                        if (def.beforeFrame) {
                            def.beforeFrame(frame);
                        }
                        ++frame;
                        return true;
                    },
                .afterFrame =
                    [&] {
                        // The loading screen leaves the game scene active once it has gone.
                        if (!reporting && engine.ActiveScene().BuildIndex() == gameScene) {
                            reporting = true;
                            ReportGameStates();
                        }
                    },
                .maxFrames = def.maxFrames});
    SettleDataFolder();
    WindowMemory::Remember(window->Placement());
    return Platform::Application::ExitCode();
}

void SettleDataFolder() {
    Trellis::Save::FinishWrite();
    Platform::Sdk::Flush();
}

}  // namespace Brewline
