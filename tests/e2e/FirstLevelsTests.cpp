// The whole game headless from a fresh save, the first levels as a new player meets them: the
// tutorial played by the taps its hand points at, the first level with bombs, which the bot
// disarms, and a later one where it lets them be and the fail screen comes up. The shipped game
// scene and levels, taps on the screens' buttons, and the bot's taps where a finger would land on
// the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/sim/BoardReading.h"
#include "game/sim/Player.h"
#include "game/tutorial/TutorialController.h"
#include "levels/LevelManagerMulti.h"
#include "platform/input/TapRouter.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "support/GameScene.h"

namespace {

using Brewline::Bomb;
using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// Lets the bot play and notes, for each of its taps, whether a tutorial hand was shown and
// whether the tap went to the cup it pointed at.
class WatchedBot final : public Brewline::Sim::Player {
public:
    struct Tap {
        bool handShown;
        bool onThePointedCup;
    };

    explicit WatchedBot(Brewline::Sim::BotPlayer bot) : _bot(std::move(bot)) {}

    const Platform::SceneObject* NextTap(long frame, double seconds,
                                         const Platform::SceneObject& level) override {
        const Brewline::Sim::BoardReading seen = Brewline::Sim::ReadBoard(level);
        const Platform::SceneObject* target = _bot.NextTap(frame, seconds, level);
        if (target) {
            const bool pointed =
                seen.pointedCup && &seen.freeCups[*seen.pointedCup].cup->Object() == target;
            taps.push_back({seen.handShown, pointed});
        }
        return target;
    }

    std::vector<Tap> taps;

private:
    Brewline::Sim::BotPlayer _bot;
};

class FirstLevels : public Testing::GameScene {
protected:
    [[nodiscard]] static Platform::SceneObject& CurrentLevel() {
        return dynamic_cast<Trellis::LevelManagerMulti&>(LevelManager::Instance())
            ._currentLevel->Object();
    }

    // Steps frames with `player` tapping until the game leaves the Game state, for at most
    // `limitSeconds`; the state it came to.
    GameStateEnum PlayLevel(Brewline::Sim::Player& player, double limitSeconds) {
        const double start = Platform::Time::Now();
        for (long frame = 0; Game::CurrentState() == GameStateEnum::Game; ++frame) {
            const double seconds = Platform::Time::Now() - start;
            if (seconds > limitSeconds) {
                ADD_FAILURE() << CurrentLevel().Name() << " neither completed nor failed";
                break;
            }
            if (const auto* target = player.NextTap(frame, seconds, CurrentLevel())) {
                const glm::vec3 top = target->GetTransform().Position() + glm::vec3(0, 0.5f, 0);
                (void)engine.GetSystem<Platform::TapRouter>().TapAt(top);
            }
            engine.Step(kFrame);
        }
        return Game::CurrentState();
    }

    // Starts the level at `index` from the main menu, as a player whose save is there would.
    void PlayFrom(int index, const std::string& name) {
        LevelManager::LevelIndex = index;
        Game::Restart();
        engine.Step(kFrame);
        TapOn("UI/MainMenuUI/TapToPlay");
        ASSERT_EQ(CurrentLevelName(), name);
    }

    // The level-complete screen's continue, once its coins have flown.
    void Continue() {
        Run(1.5f);
        TapOn("UI/LevelCompleteUI/Continue");
        engine.Step(kFrame);
    }

    struct Bombs {
        int disarmed = 0;
        int exploded = 0;
    };
    [[nodiscard]] static Bombs CountBombs() {
        Bombs bombs;
        for (const Bomb* bomb : CurrentLevel().GetComponentsInChildren<Bomb>()) {
            bombs.exploded += bomb->HasExploded() ? 1 : 0;
            bombs.disarmed += bomb->BombStopped() && !bomb->HasExploded() ? 1 : 0;
        }
        return bombs;
    }
};

TEST_F(FirstLevels, TheTutorialByItsPointedTapsThenBombsDisarmedThenBombsLeftToExplode) {
    engine.GetSystem<Platform::RenderSystem>().SetDrawsEachFrame(false);  // no one watches
    LoadGameScene();
    ASSERT_EQ(CurrentLevelName(), "Start 1");
    TapOn("UI/MainMenuUI/TapToPlay");
    ASSERT_EQ(Game::CurrentState(), GameStateEnum::Game);
    engine.Step(kFrame);
    EXPECT_TRUE(CurrentLevel().Find("Tutorial/Hands/Hand 0")->ActiveInHierarchy());

    WatchedBot learner{Brewline::Sim::BotPlayer()};
    ASSERT_EQ(PlayLevel(learner, 60.0), GameStateEnum::LevelComplete);
    ASSERT_EQ(learner.taps.size(), 9U) << "one tap a cup";
    for (std::size_t i = 0; i < learner.taps.size(); ++i) {
        const bool inTheLesson = i < Brewline::TutorialController::kTaughtCups;
        EXPECT_EQ(learner.taps[i].handShown, inTheLesson) << "tap " << i;
        EXPECT_EQ(learner.taps[i].onThePointedCup, inTheLesson) << "tap " << i;
    }
    EXPECT_EQ(CurrentLevel()
                  .Find("Tutorial")
                  ->GetComponent<Brewline::TutorialController>()
                  ->tutorialIndex,
              6);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    Continue();
    EXPECT_EQ(CurrentLevelName(), "Start 2");

    // The eighth level, where bombs come in: one free, one freed by its neighbours.
    PlayFrom(7, "Start 8");
    Brewline::Sim::BotPlayer bot;
    ASSERT_EQ(PlayLevel(bot, 120.0), GameStateEnum::LevelComplete);
    EXPECT_EQ(CountBombs().disarmed, 2);
    EXPECT_EQ(CountBombs().exploded, 0);
    Continue();
    ASSERT_EQ(CurrentLevelName(), "Start 9");

    // A later level with bombs, and a slow player who leaves them alone.
    PlayFrom(28, "Loop 5");
    Brewline::Sim::BotPlayer careless({.playsBombs = false, .plans = false}, 1.0);
    ASSERT_EQ(PlayLevel(careless, 120.0), GameStateEnum::LevelFail);
    EXPECT_GE(CountBombs().exploded, 1);
    EXPECT_EQ(CountBombs().disarmed, 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true})) << "the fail screen";
    EXPECT_EQ(LevelManager::LevelIndex, 28) << "a failed level is not passed";
}

}  // namespace
