#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/GameApp.h"
#include "game/sim/BoosterUse.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Engine.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Trellis {
class LevelManagerMulti;
}  // namespace Trellis

namespace Brewline::Sim {

class Player;

enum class LevelOutcome : std::uint8_t {
    Completed,
    Failed,
    /// Neither completed nor failed within the session's time limit.
    TimedOut,
    /// Ended early by the caller (FrameHook).
    Stopped,
};

/// "completed", "failed", "timed out", "stopped".
[[nodiscard]] std::string_view OutcomeName(LevelOutcome outcome);

/// How one level went.
struct LevelResult {
    /// The LevelIndex it was played at (zero-based).
    int index = 0;
    /// The name of the template's root ("Start 1").
    std::string name;
    LevelOutcome outcome = LevelOutcome::TimedOut;
    int taps = 0;
    /// Bombs of the level disarmed by a tap, and bombs that exploded.
    int bombsDisarmed = 0;
    int bombsExploded = 0;
    /// Boosters the player bought.
    BoosterCount boosters{};
    /// Game time from the level's start to its end, seconds.
    double simulatedSeconds = 0.0;
    /// Time the computer took, seconds.
    double wallSeconds = 0.0;
};

struct SessionDef {
    /// The content folder (holds scenes.json).
    std::filesystem::path contentRoot = GameAppDef::DefaultContentRoot();
    /// Seeds the game's random numbers, so that a run can be repeated.
    std::uint32_t seed = 1;
    /// Game seconds after which a level that has neither completed nor failed gives up.
    double levelTimeLimit = 300.0;
    /// A library made before by GameSession::MakeLibrary, to be shared by sessions one after
    /// another so that the content files are read and parsed once; it must outlive them, and
    /// contentRoot is then unused. Null: the session loads its own from contentRoot.
    Platform::ContentLibrary* library = nullptr;
};

/// Called after each frame of a level with the frame's number (from 0 at the level's start);
/// returns false to stop the level there.
using FrameHook = std::function<bool(long frame)>;

/// The game as it starts, without a window: the first scene of the build list loaded into an
/// engine stepped at a fixed 60 frames per second, with the save and preferences of the
/// persistent data folder set before (Platform::Application::SetPersistentDataPath). Frames
/// are drawn only when captured (RenderSystem::CaptureFrame), so a run costs no drawing.
///
/// Levels are played as the game plays them: the main menu's tap-to-play when the game waits
/// there, the level-complete screen's continue after a completion, once the screen's coins have
/// landed in the balance; a level is built afresh (through a restart) when the one standing is
/// not the one asked for or has been played. A run ends with Close(), as closing the game does.
class GameSession {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    /// Longest watch of the level-complete screen: its last coin lands 1.425 s after it shows.
    static constexpr double kRewardWatchSeconds = 3.0;

    /// Loads the first scene and runs frames until its level manager has built the first
    /// level. Throws std::runtime_error (or Platform::ContentError) when the content cannot be
    /// loaded or the scene holds no LevelManagerMulti.
    explicit GameSession(const SessionDef& def = {});
    /// A library of the content folder `contentRoot` with every type the game's content names
    /// registered, as a session makes its own.
    [[nodiscard]] static std::unique_ptr<Platform::ContentLibrary> MakeLibrary(
        const std::filesystem::path& contentRoot);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// The starting and loop templates of the level manager, counted once each.
    [[nodiscard]] int ShippedLevelCount() const;

    /// Plays the level that LevelIndex `index` selects with `player`, until it completes, fails
    /// or runs out of time. Completion advances and saves the progress, as in the game; the
    /// player then watches the level-complete screen until its reward has landed (at most
    /// kRewardWatchSeconds) and continues.
    LevelResult Play(int index, Player& player, const FrameHook& afterFrame = {});
    /// The challenge templates of the level manager (its hard list).
    [[nodiscard]] int ChallengeCount() const;
    /// Plays challenge `challenge` (its place in the hard list) at LevelIndex `index`, as its
    /// card in the challenge list starts it, with `player`; otherwise as Play. The next Play
    /// builds a normal level again, whatever the outcome.
    LevelResult PlayChallenge(int challenge, int index, Player& player);
    /// Ends the run as closing the game window does: the application pauses, which saves the
    /// game (the last level's reward with it). Play no more levels afterwards.
    void Close();

    [[nodiscard]] Platform::Engine& Engine() { return _engine; }
    [[nodiscard]] Platform::ContentLibrary& Library() { return _library; }
    /// The game scene's level manager (its template lists may be changed between levels).
    [[nodiscard]] Trellis::LevelManagerMulti& LevelManager() const { return *_manager; }
    /// The root of the level standing now.
    [[nodiscard]] Platform::SceneObject& CurrentLevel() const;

private:
    void WaitForLevelManager();
    void StandAtLevel(int index);
    void WatchTheReward();
    void PressContinue();
    LevelOutcome RunLevel(Player& player, const FrameHook& afterFrame, int& taps);

    Platform::Engine _engine;
    std::unique_ptr<Platform::ContentLibrary> _ownLibrary;  // null when the session shares one
    Platform::ContentLibrary& _library;
    SessionDef _def;
    Trellis::LevelManagerMulti* _manager = nullptr;
    // The LevelIndex the standing normal level was built for, while no one has played it.
    int _freshLevel = -1;
};

}  // namespace Brewline::Sim
