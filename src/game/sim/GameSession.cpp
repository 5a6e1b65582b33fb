#include "game/sim/GameSession.h"

#include "game/app/GameApp.h"

#include <chrono>
#include <stdexcept>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameComponents.h"
#include "game/bomb/Bomb.h"
#include "game/sim/Player.h"
#include "levels/Level.h"
#include "levels/LevelManagerMulti.h"
#include "platform/app/PlatformComponents.h"
#include "platform/base/Application.h"
#include "platform/base/Random.h"
#include "platform/input/TapRouter.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "ui/LevelCompleteUI.h"

namespace Brewline::Sim {
namespace {

using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// A scene that starts through a loading scene needs a few frames to reach the game.
constexpr int kBootFrameLimit = 600;

// Where a finger covers a cup: its top, as the player sees it.
void TapOn(Platform::Engine& engine, const Platform::SceneObject& object) {
    const glm::vec3 top = object.GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
    (void)engine.GetSystem<Platform::TapRouter>().TapAt(top);
}

void CountBombs(const Platform::SceneObject& level, LevelResult& result) {
    for (const Bomb* bomb : level.GetComponentsInChildren<Bomb>()) {
        result.bombsExploded += bomb->HasExploded() ? 1 : 0;
        result.bombsDisarmed += bomb->BombStopped() && !bomb->HasExploded() ? 1 : 0;
    }
}

}  // namespace

std::string_view OutcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Completed:
            return "completed";
        case LevelOutcome::Failed:
            return "failed";
        case LevelOutcome::TimedOut:
            return "timed out";
        case LevelOutcome::Stopped:
            return "stopped";
    }
    return "?";
}

std::unique_ptr<Platform::ContentLibrary> GameSession::MakeLibrary(
    const std::filesystem::path& contentRoot) {
    auto library = std::make_unique<Platform::ContentLibrary>(contentRoot);
    Platform::RegisterPlatformComponents(library->Registry());
    RegisterGameComponents(library->Registry());
    return library;
}

GameSession::GameSession(const SessionDef& def)
    : _ownLibrary(def.library ? nullptr : MakeLibrary(def.contentRoot)),
      _library(def.library ? *def.library : *_ownLibrary),
      _def(def) {
    // No one watches: frames are drawn only when captured.
    _engine.GetSystem<Platform::RenderSystem>().SetDrawsEachFrame(false);
    // Made now, not by the first tap of a level: the bot's taps go through it.
    (void)_engine.GetSystem<Platform::TapRouter>();
    Platform::Random::InitState(def.seed);
    // Straight into the game scene: the loading screen is for people.
    _engine.SetActiveScene(_library.LoadScene(_library.BuildIndexOf(kGameSceneFile)));
    WaitForLevelManager();
    if (Platform::Application::ExitCode() != 0) {
        throw std::runtime_error(Platform::Application::ErrorReason());
    }
    _freshLevel = Trellis::LevelManager::LevelIndex;
}

GameSession::~GameSession() = default;

void GameSession::WaitForLevelManager() {
    for (int frame = 0; frame < kBootFrameLimit; ++frame) {
        _manager = _engine.FindObjectOfType<Trellis::LevelManagerMulti>();
        if (_manager && _manager->_currentLevel.Get()) {
            return;
        }
        _engine.Step(kDt);
    }
    throw std::runtime_error("the first scene of " + _library.Root().string() +
                             " built no level through a LevelManagerMulti");
}

int GameSession::ShippedLevelCount() const {
    return static_cast<int>(_manager->_startingLevels.size() + _manager->_loopLevels.size());
}

Platform::SceneObject& GameSession::CurrentLevel() const {
    Trellis::Level* level = _manager->_currentLevel.Get();
    if (!level) {
        throw std::logic_error("the level manager holds no level");
    }
    return level->Object();
}

// The level left standing (at boot, or by a continue) is always a normal one: a challenge is
// built afresh.
void GameSession::StandAtLevel(int index) {
    if (_freshLevel != index || LevelManager().isHardLevel) {
        Trellis::LevelManager::LevelIndex = index;
        Game::Restart();
    }
    if (Game::CurrentState() == GameStateEnum::MainMenu) {
        Game::Activate();  // the main menu's tap-to-play
    }
    _freshLevel = -1;
}

LevelResult GameSession::Play(int index, Player& player, const FrameHook& afterFrame) {
    StandAtLevel(index);
    LevelResult result{.index = index, .name = CurrentLevel().Name()};
    const double start = Platform::Time::Now();
    const auto wallStart = std::chrono::steady_clock::now();
    result.outcome = RunLevel(player, afterFrame, result.taps);
    CountBombs(CurrentLevel(), result);
    result.boosters = player.BoostersUsed();
    result.simulatedSeconds = Platform::Time::Now() - start;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (result.outcome == LevelOutcome::Completed) {
        WatchTheReward();
        PressContinue();
        _freshLevel = Trellis::LevelManager::LevelIndex;
    }
    return result;
}

int GameSession::ChallengeCount() const {
    return static_cast<int>(_manager->_hardLevels.size());
}

// A completed challenge's continue leads back to the normal levels; a failed one would restart
// the challenge.
LevelResult GameSession::PlayChallenge(int challenge, int index, Player& player) {
    _manager->isHardLevel = true;
    _manager->hardLevelIndex = challenge;
    LevelResult result = Play(index, player);
    _manager->isHardLevel = false;
    return result;
}

// What the level-complete screen's continue does: after a challenge level it also leads back to
// the normal level and the challenge list.
void GameSession::PressContinue() {
    if (auto* screen = _engine.FindObjectOfType<Trellis::UI::LevelCompleteUI>()) {
        screen->ContinueButton();
    } else {
        Game::Continue();
    }
}

// The screen credits each of its coins as the coin lands in the balance.
void GameSession::WatchTheReward() {
    std::size_t landed = 0;
    const Platform::EventToken watching =
        Trellis::CurrencyManager::OnGain.Subscribe([&landed](double) { ++landed; });
    const double start = Platform::Time::Now();
    while (landed < Trellis::UI::LevelCompleteUI::kCoinCount &&
           Platform::Time::Now() - start < kRewardWatchSeconds) {
        _engine.Step(kDt);
    }
    Trellis::CurrencyManager::OnGain.Unsubscribe(watching);
}

// The window's close pauses the application before it quits, whatever pause came before; that
// pause is what saves.
void GameSession::Close() {
    Platform::Application::NotifyPause(true);
}

// The player looks at a frame already drawn: a cup is tapped only once the level has had its
// first frame, as on a screen.
LevelOutcome GameSession::RunLevel(Player& player, const FrameHook& afterFrame, int& taps) {
    const double start = Platform::Time::Now();
    for (long frame = 0;; ++frame) {
        _engine.Step(kDt);
        if (afterFrame && !afterFrame(frame)) {
            return LevelOutcome::Stopped;
        }
        switch (Game::CurrentState()) {
            case GameStateEnum::LevelComplete:
                return LevelOutcome::Completed;
            case GameStateEnum::LevelFail:
                return LevelOutcome::Failed;
            default:
                break;
        }
        const double seconds = Platform::Time::Now() - start;
        if (seconds > _def.levelTimeLimit) {
            return LevelOutcome::TimedOut;
        }
        if (const Platform::SceneObject* target = player.NextTap(frame, seconds, CurrentLevel())) {
            TapOn(_engine, *target);
            ++taps;
        }
    }
}

}  // namespace Brewline::Sim
