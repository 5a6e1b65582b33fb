/*
 * Moves the game from start-up through play, win, loss and restart. Each transition sets the state
 * first, which raises OnStateChanged, and then reports, saves or calls the level manager as
 * needed. Initialize() has to come first, since it loads the save, fetches the configuration and
 * builds the level that the other methods work on.
 */
#include "core/Game.h"

#include <exception>
#include <limits>
#include <string>

#include "config/RemoteConfig.h"
#include "core/IInit.h"
#include "core/TrellisUtil.h"
#include "levels/LevelManager.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "save/Save.h"
#include "save/SaveError.h"
#include "services/Analytics.h"
#include "toolkit/EnumerableExtensions.h"
#include "ui/UI.h"

namespace Trellis::Core {
namespace {

using UI::GameStateEnum;

const Platform::StaticReset resetGame{"Trellis::Core::Game", [] {
                                          Game::Initialized = false;
                                          // The listeners go before the state does:
                                          // SetCurrentState() raises OnStateChanged, and in the
                                          // other order the finished run's listeners would be
                                          // called during the reset.
                                          Game::OnStateChanged.Clear();
                                          Game::OnLevelChange.Clear();
                                          Game::SetCurrentState(GameStateEnum::MainMenu);
                                      }};

// A file that cannot be used must neither stop the game nor be overwritten by its next save.
void LoadSave() {
    // Handlers are tried in order, so the one for SaveReadError stands before the general one; a
    // failed read and unusable contents are handled differently.
    try {
        Save::Load();
    } catch (const SaveReadError& error) {
        Save::StartWithoutUnreadFile(error.what());
    } catch (const std::exception& error) {
        Save::SetAsideUnreadable(error.what());
    }
}

// One failing service must not keep the others (and the level) from starting.
void InitOne(IInit* service) {
    try {
        service->Init();
    } catch (const std::exception& error) {
        // A cross-cast from the interface to the component behind it. It gives null for a service
        // that is no component, and the log then uses a fixed text.
        const auto* component = dynamic_cast<const Platform::Component*>(service);
        const std::string who =
            component ? component->TypeName() + " on \"" + component->Object().Path() + "\""
                      : std::string("an IInit service");
        Platform::Log::Error("Init of " + who + " failed: " + error.what());
    }
}

}  // namespace

// ForEach alone would end at the first exception; InitOne catches and logs it, so the walk goes on
// to the next service.
void Game::InitAll() {
    Extension::EnumerableExtensions::ForEach(Util::TrellisUtil::FindInterfacesOfType<IInit>(true),
                                             InitOne);
}

void Game::SetCurrentState(GameStateEnum state) {
    // Setting the present state again raises nothing, so listeners hear only real changes. The new
    // state is stored before the event, and a listener that reads it sees the new one.
    if (state == _currentState) {
        return;
    }
    _currentState = state;
    OnStateChanged.Raise(state);
}

void Game::Initialize() {
    Initialized = true;
    Platform::Application::SetKeepAwake(true);
    Platform::Application::SetTargetFrameRate(kTargetFrameRate);
    // The save is loaded before the services and the level start, so that both find the loaded
    // values. RemoteConfig::Initialize() throws when called twice, which allows one run of this
    // method between resets.
    LoadSave();
    RemoteConfig::Initialize();
    // The app-launch report, for the social network's attribution; nothing waits for it.
    Analytics::Initialize({});
    InitAll();
    LevelManager::Instance().Build();
    // With a main menu, play waits for a later call of Activate().
    if (!UI::UI::HasMainMenu()) {
        Activate();
    }
}

void Game::Activate() {
    SetCurrentState(GameStateEnum::Game);
    LevelManager::Instance().Activate();
}

void Game::LevelComplete() {
    SetCurrentState(GameStateEnum::LevelComplete);
    const LevelManager& manager = LevelManager::Instance();
    // A hard level is marked under its own index and leaves LevelIndex alone, so ordinary progress
    // does not move.
    if (manager.isHardLevel) {
        Analytics::SendHardLevelCompleteEvent(manager.hardLevelIndex);
        LevelManager::Mark(manager.isLegendaryLevel ? LevelManager::completedLegendaryLevels
                                                    : LevelManager::completedHardLevels,
                           manager.hardLevelIndex);
    } else {
        // Sent before the increment, so that it reports the level just finished: completing level
        // 7 sends 7 and leaves LevelIndex at 8.
        Analytics::SendLevelCompleteEvent(LevelManager::LevelIndex);
        // At its limit the counter stays: it never wraps to a negative level.
        if (LevelManager::LevelIndex < std::numeric_limits<std::int32_t>::max()) {
            ++LevelManager::LevelIndex;
        }
    }
    // Raised after the increment, so listeners read the new index.
    OnLevelChange.Raise();
    // Written off this frame, which also opens the level-complete screen.
    Save::TrySaveGameInBackground();
}

// Leaves LevelIndex as it is and starts no save, unlike LevelComplete().
void Game::LevelFail() {
    SetCurrentState(GameStateEnum::LevelFail);
    if (LevelManager::Instance().isHardLevel) {
        Analytics::SendHardLevelFailEvent(LevelManager::LevelIndex);
    } else {
        Analytics::SendLevelFailEvent(LevelManager::LevelIndex);
    }
}

// Does not raise OnLevelChange; LevelComplete() did that when the index moved.
void Game::Continue() {
    SetCurrentState(GameStateEnum::Game);
    LevelManager::Instance().NextLevel();
}

void Game::Restart() {
    // Without a main menu, a restart in the middle of play finds the state already at Game and
    // raises no state change; OnLevelChange is raised in both cases.
    SetCurrentState(UI::UI::HasMainMenu() ? GameStateEnum::MainMenu : GameStateEnum::Game);
    OnLevelChange.Raise();
    LevelManager::Instance().RestartLevel();
}

}  // namespace Trellis::Core
