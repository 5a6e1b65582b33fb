/*
 * Drives the UI root through game states and checks which screen ends up active. Screens are put
 * in the root's list first, then Init matches them by object name and starts listening; from then
 * on a state change enables one screen and disables the rest. Probe screens write to a shared
 * journal, so the order of calls can be checked as well as the result. The game state and the
 * root's two Has flags are static, so they are read through the classes, not the fixture.
 */
#include "ui/UI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "levels/LevelManagerSingle.h"
#include "levels/StagelessLevel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITestScene.h"
#include "support/DataFolder.h"
#include "ui/GameUI.h"
#include "ui/MainMenuUI.h"
#include "ui/SubUI.h"

namespace {

using Platform::SceneObject;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;
using Trellis::UI::SubUI;
using Trellis::UI::UI;

using Journal = std::vector<std::string>;

// A screen that notes when it is enabled by the engine (its appearance would start there) and
// when the root calls Enable and Disable.
class ProbeScreen : public SubUI {
public:
    ProbeScreen(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Init() override {}
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    // The base call runs first, so an OnEnable it sets off is noted before "Enable". Disable keeps
    // the same order.
    void Enable() override {
        SubUI::Enable();
        Note("Enable");
    }
    void Disable() override {
        SubUI::Disable();
        Note("Disable");
    }

private:
    void Note(const char* what) { _journal.push_back(_name + "." + what); }
    Journal& _journal;
    std::string _name;
};

// Half of 414 by 896. The tap test needs the TapToPlay button, left at its default placement, to
// cover this point.
constexpr glm::vec2 kScreenCentre{207.0f, 448.0f};

// The UI root over screens on a canvas, a level manager with its standing level, and the
// screens' designer-set active flags.
class Screens : public ::testing::Test {
protected:
    Screens() { levels._currentLevel = &level; }

    SceneObject& ScreenObject(const std::string& name, bool active) {
        // Anchors from 0 to 1 stretch the screen over its whole parent.
        SceneObject& object = scene.Element(name, {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
        object.AddComponent<Platform::CanvasGroup>();
        object.SetActive(active);
        return object;
    }
    ProbeScreen& AddProbe(const std::string& name, bool active = true) {
        auto& screen = ScreenObject(name, active).AddComponent<ProbeScreen>(journal, name);
        // The order of adding is the order of the flags from Shown and of the Disable entries in
        // the journal.
        root._subUIs.push_back(&screen);
        return screen;
    }
    // The caller must run Init on the menu itself, after the root's, before a tap can work.
    Trellis::UI::MainMenuUI& AddMainMenu(bool active = true) {
        SceneObject& object = ScreenObject("MainMenuUI", active);
        SceneObject& button = scene.Element(object, "TapToPlay");
        button.AddComponent<Platform::UIImage>();
        auto& menu = object.AddComponent<Trellis::UI::MainMenuUI>();
        menu._tapToPlay = &button.AddComponent<Platform::Button>();
        root._subUIs.push_back(&menu);
        return menu;
    }
    // As the game scene has them: the menu up, the other screens hidden.
    void AddAllProbes() {
        AddProbe("MainMenuUI", true);
        for (const char* name : {"GameUI", "LevelCompleteUI", "LevelFailUI"}) {
            AddProbe(name, false);
        }
    }

    // Whether each screen's object is active, and the Active flag agrees with it.
    std::vector<bool> Shown() const {
        // Use it after a state change. After Init alone the menu's object is active while its
        // Active flag is still false, and the check below would fail.
        std::vector<bool> shown;
        for (const SubUI* screen : root._subUIs) {
            shown.push_back(screen->Object().ActiveSelf());
            EXPECT_EQ(screen->Active, screen->Object().ActiveSelf()) << screen->Object().Name();
        }
        return shown;
    }

    // Declared before the scene, so it is destroyed after the probes that hold a reference to it.
    Journal journal;
    Testing::UITestScene scene;
    Platform::Engine& engine = scene.engine;
    Trellis::StagelessLevel& level =
        engine.CreateObject("Level").AddComponent<Trellis::StagelessLevel>();
    Trellis::LevelManagerSingle& levels =
        engine.CreateObject("LevelManager").AddComponent<Trellis::LevelManagerSingle>();
    UI& root = engine.CreateObject("UI").AddComponent<UI>();
};

TEST_F(Screens, EachStateShowsItsScreenAndHidesTheOthersAndStatesWithoutOneChangeNothing) {
    AddAllProbes();
    root.Init();
    EXPECT_TRUE(UI::HasMainMenu());
    EXPECT_TRUE(UI::HasLevelCompleteUI());
    struct Step {
        GameStateEnum state;
        std::vector<bool> shown;  // MainMenuUI, GameUI, LevelCompleteUI, LevelFailUI
    };
    // The steps build on each other in one root. Pause comes after two different screens, which
    // shows that it keeps whatever is up instead of choosing a fixed one.
    for (const Step& step : {
             Step{GameStateEnum::Game, {false, true, false, false}},
             Step{GameStateEnum::LevelFail, {false, false, false, true}},
             Step{GameStateEnum::HardLevelComplete, {false, false, false, true}},
             Step{GameStateEnum::Pause, {false, false, false, true}},
             Step{GameStateEnum::LevelComplete, {false, false, true, false}},
             Step{GameStateEnum::Pause, {false, false, true, false}},
             Step{GameStateEnum::MainMenu, {true, false, false, false}},
         }) {
        Game::SetCurrentState(step.state);
        EXPECT_EQ(Shown(), step.shown) << "state " << static_cast<int>(step.state);
    }
}

TEST_F(Screens, TheNewScreenIsShownBeforeEveryOtherIsHiddenAlreadyHiddenOnesIncluded) {
    AddAllProbes();
    root.Init();
    Game::SetCurrentState(GameStateEnum::Game);
    // Drops the entries from set-up and the first change, leaving just the switch under test.
    journal.clear();
    Game::SetCurrentState(GameStateEnum::LevelComplete);
    // GameUI was up, so hiding it gives OnDisable and then Disable. The menu and LevelFailUI were
    // hidden already and note Disable alone.
    EXPECT_EQ(journal,
              (Journal{"LevelCompleteUI.OnEnable", "LevelCompleteUI.Enable", "MainMenuUI.Disable",
                       "GameUI.OnDisable", "GameUI.Disable", "LevelFailUI.Disable"}));
}

TEST_F(Screens, ShowingAScreenThatIsAlreadyUpDoesNotReplayItsAppearance) {
    AddAllProbes();
    root.Init();
    journal.clear();
    // The object is already active, so this returns without calling Enable and nothing is noted.
    root._subUIs[0]->SetActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(root._subUIs[0]->Active) << "Enable was not called";

    root.Game_OnStateChanged(GameStateEnum::LevelComplete);
    journal.clear();
    // Calls the handler directly, so the repeat reaches the root whether or not Game reports an
    // unchanged state. The shown screen adds no entry, but the others are disabled again.
    root.Game_OnStateChanged(GameStateEnum::LevelComplete);
    EXPECT_EQ(journal, (Journal{"MainMenuUI.Disable", "GameUI.Disable", "LevelFailUI.Disable"}));
}

struct Misnamed {
    std::vector<const char*> names;
    const char* named;  // what the error must name
};

// GoogleTest finds this by argument-dependent lookup and prints the expected text in place of the
// struct's raw bytes.
void PrintTo(const Misnamed& m, std::ostream* os) {
    *os << m.named;
}

class MisnamedScreens : public Screens, public ::testing::WithParamInterface<Misnamed> {};

TEST_P(MisnamedScreens, StopInitWithBothFlagsFalseAndNothingListening) {
    for (const char* name : GetParam().names) {
        // Everything starts hidden, so a screen found active at the end must have been shown by
        // the root.
        AddProbe(name, false);
    }
    try {
        root.Init();
        ADD_FAILURE() << "Init accepted " << GetParam().named;
    } catch (const Trellis::UI::ScreenSetupError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().named), std::string::npos)
            << error.what();
    }
    // Both lists contain valid names too, so a failed Init must not leave a flag set for those it
    // had already matched.
    EXPECT_FALSE(UI::HasMainMenu());
    EXPECT_FALSE(UI::HasLevelCompleteUI());
    EXPECT_FALSE(Game::OnStateChanged.HasListeners());
    EXPECT_FALSE(levels.OnLevelBuild.HasListeners());
    // Raises a real state change to confirm that no handler is left to show LevelCompleteUI.
    Game::SetCurrentState(GameStateEnum::LevelComplete);
    for (const SubUI* screen : root._subUIs) {
        EXPECT_FALSE(screen->Object().ActiveSelf()) << "nothing was shown";
    }
}

// The first list has an unknown name between two valid ones, and its error must quote that name.
// The second repeats MainMenuUI, and its error must contain "second".
INSTANTIATE_TEST_SUITE_P(
    Screens, MisnamedScreens,
    ::testing::Values(Misnamed{{"MainMenuUI", "Settings", "LevelCompleteUI"}, "\"Settings\""},
                      Misnamed{{"MainMenuUI", "LevelCompleteUI", "MainMenuUI"}, "second"}));

TEST_F(Screens, TheLevelBuildHandlerRemovesItselfAtTheFirstBuild) {
    AddAllProbes();
    root.Init();
    EXPECT_EQ(levels.OnLevelBuild.ListenerCount(), 1u);
    // The handler unsubscribes while the event is being raised, so the event has to allow removal
    // during its own call.
    levels.Build();
    EXPECT_EQ(levels.OnLevelBuild.ListenerCount(), 0u);
}

TEST_F(Screens, TapToPlayShowsTheHudAndHidesTheMenuInTheSameFrame) {
    Trellis::UI::MainMenuUI& menu = AddMainMenu();
    AddProbe("GameUI", false);
    root.Init();
    menu.Init();
    scene.Tap(kScreenCentre);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(Shown(), (std::vector{false, true}));
}

TEST_F(Screens, WithOnlyAHudStartUpPlaysAtOnceAndLevelEndsLeaveTheHudUp) {
    const Testing::DataFolder folder;
    auto& hud = ScreenObject("GameUI", false).AddComponent<Trellis::UI::GameUI>();
    root._subUIs.push_back(&hud);
    root.gameUI = &hud;
    // There is no root.Init call here: Game::Initialize brings up the root, and without a menu the
    // state goes straight to Game.
    Game::Initialize();
    EXPECT_FALSE(UI::HasMainMenu());
    EXPECT_FALSE(UI::HasLevelCompleteUI());
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_TRUE(hud.Active);
    // Neither level end has a screen in the list, so hiding the HUD would leave nothing on
    // display.
    Game::LevelComplete();
    Game::LevelFail();
    EXPECT_TRUE(hud.Object().ActiveSelf());
    EXPECT_TRUE(hud.Active);
}

}  // namespace
