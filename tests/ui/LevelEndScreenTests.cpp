/*
 * Tests the level-complete and level-fail screens against a running engine: reward, coin credits,
 * button timing, sound, tint and replay. The fixture builds the services, and helper functions lay
 * out a screen and assign its parts; the screen's Init then has to run before Show activates it,
 * which starts the animation. Show also stores the start time that RunUntil and the recorded gains
 * are measured from. Credits reach the tests through CurrencyManager::OnGain, sounds through the
 * single audio channel and pulses through the haptics recorder. A parameterised suite runs the
 * shared animation checks on both screens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Game.h"
#include "economy/CurrencyManager.h"
#include "levels/LevelManagerSingle.h"
#include "levels/StagelessLevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Random.h"
#include "platform/haptics/Haptics.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITestScene.h"
#include "platform/ui/UIText.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "ui/GameUI.h"
#include "ui/LevelCompleteUI.h"
#include "ui/LevelFailUI.h"
#include "ui/UI.h"

namespace {

using Platform::SceneObject;
using Trellis::CurrencyManager;
using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;
using Trellis::UI::LevelCompleteUI;
using Trellis::UI::LevelFailUI;

// Exactly representable, so frame times add up without drift.
constexpr float kFrame = 1.0f / 64.0f;

// One credit as reported by CurrencyManager::OnGain, so a test can check both when a coin paid out
// and how much.
struct Gain {
    double at;  // seconds since the screen was shown
    double amount;
};

// One canvas with the services the level-end screens call: a level manager with its standing
// level, the currency manager, an audio manager with one channel, the haptics recorder.
class LevelEnd : public ::testing::Test {
protected:
    // The members declared below are already built when this body runs, which is why it may use
    // level, levels and the audio objects.
    LevelEnd() {
        levels._currentLevel = &level;
        // The switches' saved defaults; a fresh test starts from the zero values.
        Trellis::AudioManager::AudioEnabled = true;
        Trellis::HapticManager::HapticEnabled = true;
        AddAudioChannel();
        // Times are taken relative to the latest Show, so a screen shown several times in one test
        // gives comparable numbers.
        CurrencyManager::OnGain.Subscribe([this](double amount) {
            gains.push_back({Platform::Time::Now() - shownAt, amount});
        });
    }

    // Stretched over the whole canvas and left inactive, so that the later SetActive(true) in Show
    // is a real change from hidden to shown.
    SceneObject& ScreenObject(const std::string& name) {
        SceneObject& object = scene.Element(name, {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
        object.AddComponent<Platform::CanvasGroup>();
        object.SetActive(false);
        return object;
    }
    SceneObject& Part(SceneObject& screen, const std::string& name, const Testing::RectDef& def) {
        return scene.Element(screen, name, def);
    }
    Platform::Button& ButtonOn(SceneObject& screen, const std::string& name) {
        SceneObject& button = Part(screen, name, {.position = {0, -300}, .size = {300, 120}});
        button.AddComponent<Platform::UIImage>();
        return button.AddComponent<Platform::Button>();
    }
    Platform::UIImage& Background(SceneObject& screen) {
        return Part(screen, "Background", {.anchorMin = {0, 0}, .anchorMax = {1, 1}})
            .AddComponent<Platform::UIImage>();
    }

    // The level-complete screen as the game scene lays it out, initialised but hidden.
    LevelCompleteUI& MakeLevelComplete(std::size_t coins = LevelCompleteUI::kCoinCount) {
        // The references are assigned here but Init is left to the caller. That lets a test build
        // the screen with too few coins and watch Init reject it.
        SceneObject& object = ScreenObject("LevelCompleteUI");
        auto& screen = object.AddComponent<LevelCompleteUI>();
        screen._background = &Background(object);
        screen._header = &Part(object, "Header", {.position = {0, 300}}).GetTransform();
        screen._middleIcons = &Part(object, "MiddleIcons", {}).GetTransform();
        screen._rewardText =
            &Part(object, "Reward", {.position = {0, 100}}).AddComponent<Platform::UIText>();
        // Coins start from this point at the centre of the screen and fly to the destination, up
        // and to the left.
        screen._coinSpawnPosition = &Part(object, "CoinSpawn", {}).GetTransform();
        screen._coinDestination =
            &Part(object, "CoinDestination", {.position = {-120, 380}}).GetTransform();
        for (std::size_t i = 0; i < coins; ++i) {
            SceneObject& coin = Part(object, "Coin" + std::to_string(i), {.size = {48, 48}});
            coin.AddComponent<Platform::UIImage>();
            screen._coins.push_back(&coin.GetTransform());
        }
        screen._continueButton = &ButtonOn(object, "Continue");
        return screen;
    }
    // The same layout as the complete screen without reward text and coins. Init is again left to
    // the caller, so a test can remove the button first.
    LevelFailUI& MakeLevelFail() {
        SceneObject& object = ScreenObject("LevelFailUI");
        auto& screen = object.AddComponent<LevelFailUI>();
        screen._background = &Background(object);
        screen._header = &Part(object, "Header", {.position = {0, 300}}).GetTransform();
        screen._middleIcons = &Part(object, "MiddleIcons", {}).GetTransform();
        screen._restartButton = &ButtonOn(object, "Restart");
        return screen;
    }

    void Show(Trellis::UI::SubUI& screen) {
        // Taken before activation, because the screen reacts to being activated at once and
        // anything it credits must be timed from here.
        shownAt = Platform::Time::Now();
        screen.SetActive(true);
    }
    // Steps whole frames until `seconds` after the screen was shown.
    void RunUntil(double seconds) {
        // The target is a fixed moment, not a duration, so overshoot does not pile up over several
        // calls and a moment already reached makes no step. The small slack stops rounding from
        // adding a frame when the target falls on a frame boundary.
        while (Platform::Time::Now() - shownAt < seconds - 1e-6) {
            engine.Step(kFrame);
        }
    }
    // Covers the gains since the list was last cleared, not the whole balance.
    [[nodiscard]] double Credited() const {
        double sum = 0;
        for (const Gain& gain : gains) {
            sum += gain.amount;
        }
        return sum;
    }
    // The amount between "+" and the coin sprite tag of the reward label; -1 when the label
    // does not read that way.
    static int ShownReward(const LevelCompleteUI& screen) {
        const std::string text = screen._rewardText->Text();
        const std::string tag = "<sprite=0>";
        // The length test demands at least one character between the plus sign and the tag, so the
        // number passed to stoi is never empty.
        const bool framed =
            text.size() > 1 + tag.size() && text.front() == '+' && text.ends_with(tag);
        EXPECT_TRUE(framed) << text;
        // For "+14<sprite=0>" the length is 13 and the tag takes 10, which leaves 2 characters
        // from position 1: "14".
        return framed ? std::stoi(text.substr(1, text.size() - 1 - tag.size())) : -1;
    }
    // Taps the screen at the button's position instead of calling the button, so a button that
    // cannot be hit stays unpressed and the test notices.
    void TapCentreOf(const Platform::Button& button) {
        scene.Tap(glm::vec2(button.GetTransform().Position()));
    }

    // Declaration order matters: the engine reference points into the scene, the services are
    // created through the engine, and the audio manager needs its object first.
    Testing::UITestScene scene;
    Platform::Engine& engine = scene.engine;
    Trellis::StagelessLevel& level =
        engine.CreateObject("Level").AddComponent<Trellis::StagelessLevel>();
    Trellis::LevelManagerSingle& levels =
        engine.CreateObject("LevelManager").AddComponent<Trellis::LevelManagerSingle>();
    CurrencyManager& currency =
        engine.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
    Trellis::HapticManager& haptics =
        engine.CreateObject("HapticManager").AddComponent<Trellis::HapticManager>();
    Platform::RecordingHaptics& haptic = Platform::Haptics::Record();
    SceneObject& audioObject = engine.CreateObject("AudioManager");
    Trellis::AudioManager& audio = audioObject.AddComponent<Trellis::AudioManager>();
    // Null until the constructor body adds the source; the look tests read it to see which clip
    // plays and how.
    Platform::AudioSource* channel = nullptr;
    std::vector<Gain> gains;
    // Engine time at the latest Show, the zero point for RunUntil and for Gain::at.
    double shownAt = 0;

private:
    static Platform::AudioClipPtr Clip(const std::string& name) {
        // Silent samples are enough, because the tests compare the clip's name and the channel's
        // state, not what is heard.
        return std::make_shared<Platform::AudioClip>(name, std::vector<float>(4800, 0.0f), 48000);
    }
    // The source and the clips are in place before audio.Init() is called. With a single channel
    // on the manager, a played sound can be looked for in one place.
    void AddAudioChannel() {
        channel = &audioObject.AddComponent<Platform::AudioSource>();
        audio._levelComplete.Clip = Clip("LevelComplete");
        audio._levelFail.Clip = Clip("LevelFail");
        audio.Init();
    }
};

TEST_F(LevelEnd, NormalLevelShowsTenToFourteenAndCreditsExactlyThatAsTheCoinsLand) {
    LevelCompleteUI& screen = MakeLevelComplete();
    screen.Init();
    // With no coffees the reward is the roll of 1 to 5 plus nine, which gives the range 10 to 14
    // checked below.
    LevelManager::CoffeeIndex = 0;
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // A fixed seed for each pass makes a failure repeatable, while twelve different seeds let
        // the reward vary.
        Platform::Random::InitState(seed);
        gains.clear();
        haptic.Clear();
        // The balance carries over from pass to pass, so the check below compares the difference
        // and not the total.
        const double before = CurrencyManager::Balance();
        Show(screen);
        const int shown = ShownReward(screen);
        EXPECT_GE(shown, 10);
        EXPECT_LE(shown, 14);
        seen.insert(shown);

        // This stops on frame 90, at 1.406 s, when the tenth coin is still in the air and the sum
        // must be short of the label.
        RunUntil(1.4);
        EXPECT_LT(Credited(), shown) << "the last coin lands at 1.425 s";
        RunUntil(1.425 + kFrame);
        // Must hold before going on, since the next line reads the first entry.
        ASSERT_EQ(gains.size(), LevelCompleteUI::kCoinCount);
        // Nine coins pay 1 each and the first pays the rest: for a label of 12 it brings 3, and 3
        // + 9 = 12.
        EXPECT_EQ(gains[0].amount, shown - 9);
        for (std::size_t i = 0; i < gains.size(); ++i) {
            // Coins land 0.075 s apart from 0.75 s on, the tenth at 0.75 + 9 * 0.075 = 1.425 s. A
            // credit comes on the first frame at or after the landing, so coin 1, due at 0.825 s,
            // is seen at 0.828 s.
            const double lands = 0.75 + 0.075 * static_cast<double>(i);
            EXPECT_GE(gains[i].at, lands - 1e-4) << "coin " << i;
            EXPECT_LT(gains[i].at, lands + kFrame) << "coin " << i;
            if (i > 0) {
                EXPECT_EQ(gains[i].amount, 1) << "coin " << i;
            }
        }
        EXPECT_EQ(CurrencyManager::Balance() - before, shown);
        EXPECT_EQ(haptic.Played(),
                  std::vector(LevelCompleteUI::kCoinCount, Platform::HapticPreset::LightImpact));
        // Hiding the screen makes the next Show a fresh activation, which draws a new reward.
        screen.SetActive(false);
    }
    EXPECT_GT(seen.size(), 1u) << "the reward is drawn anew on every showing";
}

// The roll is 1 to 5 on top of the coffees collected, and nine more are shown: enough seeds
// that both ends of the roll come up, and nothing outside it.
TEST_F(LevelEnd, NormalLevelRewardIsTheCoffeesCollectedPlusOneToFivePlusNine) {
    LevelCompleteUI& screen = MakeLevelComplete();
    screen.Init();
    // Two values show that the coffees are added in. With 4 collected, calculatedReward lies
    // between 5 and 9 and the label between 14 and 18.
    for (const int coffees : {0, 4}) {
        SCOPED_TRACE("CoffeeIndex " + std::to_string(coffees));
        LevelManager::CoffeeIndex = coffees;
        std::set<int> rolls;
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            Platform::Random::InitState(seed);
            // No frame is stepped between showing and hiding: the reward is drawn and its label
            // written as part of the activation.
            Show(screen);
            // calculatedReward holds just the first coin's share; the label adds the nine that the
            // other coins bring.
            EXPECT_EQ(ShownReward(screen), screen.calculatedReward + 9);
            rolls.insert(screen.calculatedReward - coffees);
            screen.SetActive(false);
        }
        // Comparing whole sets checks two things at once: each of the five rolls turned up, and no
        // other value did.
        EXPECT_EQ(rolls, (std::set<int>{1, 2, 3, 4, 5}));
    }
}

TEST_F(LevelEnd, ChallengeLevelShowsItsRewardAndCreditsItAsNinetyOnePlusNineOnes) {
    LevelCompleteUI& screen = MakeLevelComplete();
    screen.Init();
    levels.isHardLevel = true;
    levels.hardLevelReward = 100;
    // Set to show that collected coffees play no part in a challenge reward, which stays at
    // exactly 100.
    LevelManager::CoffeeIndex = 6;
    Show(screen);
    EXPECT_EQ(screen._rewardText->Text(), "+100<sprite=0>");
    EXPECT_EQ(screen.calculatedReward, 91);
    // Past the last landing at 1.425 s, so the list is complete.
    RunUntil(1.5);
    std::vector<double> amounts;
    for (const Gain& gain : gains) {
        amounts.push_back(gain.amount);
    }
    EXPECT_EQ(amounts, (std::vector<double>{91, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(CurrencyManager::Balance(), 100);
}

TEST_F(LevelEnd, HidingTheScreenDoesNotStopTheFlights) {
    LevelCompleteUI& screen = MakeLevelComplete();
    screen.Init();
    levels.isHardLevel = true;
    levels.hardLevelReward = 30;
    Show(screen);
    // The first coin lands at 0.75 s, so nothing has been credited when the screen is hidden. The
    // full 30, as 21 and nine ones, has to arrive while it is inactive.
    RunUntil(0.5);
    screen.SetActive(false);
    RunUntil(2.0);
    EXPECT_EQ(CurrencyManager::Balance(), 30);
}

TEST_F(LevelEnd, ContinueCannotBeTappedDuringTheFirstSecondAndThenContinuesToPlay) {
    LevelCompleteUI& screen = MakeLevelComplete();
    screen.Init();
    Game::SetCurrentState(GameStateEnum::LevelComplete);
    Show(screen);
    // The last of these stops on frame 63, at 0.984 s. A button at zero scale gives the tap
    // nothing to hit, so the state must not move.
    for (double at : {0.0, 0.5, 0.98}) {
        RunUntil(at);
        EXPECT_EQ(screen._continueButton->GetTransform().LocalScale(), glm::vec3(0.0f)) << at;
        TapCentreOf(*screen._continueButton);
        EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelComplete) << "tapped at " << at;
    }
    // By now the button has grown to full size, and the same tap on the same spot goes through.
    RunUntil(1.25 + kFrame);
    EXPECT_EQ(screen._continueButton->GetTransform().LocalScale(), glm::vec3(1.0f));
    TapCentreOf(*screen._continueButton);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

TEST_F(LevelEnd, ContinuingAfterAChallengeLevelReturnsToTheNormalLevelAndItsChallengeList) {
    LevelCompleteUI& screen = MakeLevelComplete();
    screen.Init();
    SceneObject& hudObject = ScreenObject("GameUI");
    auto& hud = hudObject.AddComponent<Trellis::UI::GameUI>();
    hud.levelText = &Part(hudObject, "Level", {}).AddComponent<Platform::UIText>();
    // A stale text on purpose: only a refresh on continuing can turn it into the normal level's
    // label.
    hud.levelText->SetText("HARD 3");
    hud.challengeUI = &Part(hudObject, "ChallengeUI", {});
    hud.challengeUI->SetActive(false);
    // Activated after its label and challenge list are assigned, so the HUD never runs without
    // them.
    hudObject.SetActive(true);
    LevelManager::LevelIndex = 4;
    levels.isHardLevel = true;
    Game::SetCurrentState(GameStateEnum::LevelComplete);

    // Calls the handler directly, so the test needs neither the show animation nor a tap.
    // LevelIndex 4 must come back as level 5.
    screen.ContinueButton();
    EXPECT_FALSE(levels.isHardLevel);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_TRUE(hud.challengeUI->ActiveSelf());
    EXPECT_EQ(hud.levelText->Text(), "关卡 5");
}

TEST_F(LevelEnd, NormalContinueLeavesTheHudAlone) {
    LevelCompleteUI& screen = MakeLevelComplete();
    screen.Init();
    SceneObject& hudObject = ScreenObject("GameUI");
    auto& hud = hudObject.AddComponent<Trellis::UI::GameUI>();
    hud.challengeUI = &Part(hudObject, "ChallengeUI", {});
    // Hidden beforehand, so that an unwanted opening of the list would show. isHardLevel stays at
    // its default here, which keeps the challenge branch out of play.
    hud.challengeUI->SetActive(false);
    hudObject.SetActive(true);
    Game::SetCurrentState(GameStateEnum::LevelComplete);
    screen.ContinueButton();
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_FALSE(hud.challengeUI->ActiveSelf());
}

TEST_F(LevelEnd, RestartRestartsFromTheFailScreenAfterItsButtonAppears) {
    LevelFailUI& screen = MakeLevelFail();
    screen.Init();
    // Without a main menu the restart is expected to lead straight to the Game state.
    Trellis::UI::UI::SetHasMainMenu(false);
    Game::SetCurrentState(GameStateEnum::LevelFail);
    // Counts from here to the end of the test, so the total of 1 also proves that the early tap
    // raised nothing.
    int levelChanges = 0;
    Game::OnLevelChange.Subscribe([&] { ++levelChanges; });
    Show(screen);
    // Too early: the button has not appeared yet, so the state must still be LevelFail after the
    // tap.
    RunUntil(0.9);
    TapCentreOf(*screen._restartButton);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::LevelFail);
    RunUntil(1.3);
    TapCentreOf(*screen._restartButton);
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(levelChanges, 1);
}

TEST_F(LevelEnd, ACompleteScreenWithoutTenCoinsIsASetUpErrorAndNeverAnimates) {
    LevelCompleteUI& screen = MakeLevelComplete(9);
    // Init throws, and showing the screen afterwards must do nothing: no credits and no reward
    // text, even with a challenge reward waiting to be shown.
    EXPECT_THROW(screen.Init(), Trellis::UI::ScreenSetupError);
    levels.isHardLevel = true;
    levels.hardLevelReward = 100;
    Show(screen);
    RunUntil(2.0);
    EXPECT_TRUE(gains.empty());
    EXPECT_EQ(screen._rewardText->Text(), "");
}

TEST_F(LevelEnd, AFailScreenWithoutItsButtonIsASetUpErrorNamingIt) {
    LevelFailUI& screen = MakeLevelFail();
    screen._restartButton = nullptr;
    // Caught by hand because the message is examined too: it has to name the missing field. An
    // exception of another type would leave the test and fail it.
    try {
        screen.Init();
        FAIL() << "Init accepted a screen without its button";
    } catch (const Trellis::UI::ScreenSetupError& error) {
        EXPECT_NE(std::string(error.what()).find("_restartButton"), std::string::npos)
            << error.what();
    }
}

// Both screens animate in the same way; they differ in tint and sound.
struct Look {
    const char* screen;
    glm::vec4 tint;
    const char* clip;
    // Seconds from Show until the clip starts; it differs between the two screens.
    double soundAt;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Look. It makes failures print the screen's name.
void PrintTo(const Look& look, std::ostream* os) {
    *os << look.screen;
}

// LevelEnd is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class LevelEndLook : public LevelEnd, public ::testing::WithParamInterface<Look> {
protected:
    // The parts both screens have in common, so one test body can check either. The pointers refer
    // to objects in the fixture's scene and own nothing.
    struct Parts {
        Trellis::UI::SubUI* screen;
        Platform::UIImage* background;
        Platform::Transform* header;
        Platform::Transform* middleIcons;
        Platform::Transform* button;
    };
    Parts Make() {
        // Converted to std::string to compare the characters and not two pointers. Any other name
        // gets the fail screen.
        if (std::string(GetParam().screen) == "LevelCompleteUI") {
            LevelCompleteUI& s = MakeLevelComplete();
            // Unlike the two helpers it calls, Make also runs Init, so its result is ready for
            // Show.
            s.Init();
            return {&s, s._background, s._header, s._middleIcons,
                    &s._continueButton->GetTransform()};
        }
        LevelFailUI& s = MakeLevelFail();
        s.Init();
        return {&s, s._background, s._header, s._middleIcons, &s._restartButton->GetTransform()};
    }
};

// Reads x alone, which stands for the whole scale as long as the parts are scaled evenly on all
// axes.
float Uniform(const Platform::Transform& transform) {
    return transform.LocalScale().x;
}

TEST_P(LevelEndLook, AnimatesInWithItsTimingsTintAndSound) {
    const Look& look = GetParam();
    Parts parts = Make();
    Show(*parts.screen);
    // Checked before any frame is stepped: showing the screen puts the parts into their starting
    // state at once.
    EXPECT_EQ(parts.background->Color(), glm::vec4(0.0f));
    EXPECT_EQ(Uniform(*parts.header), 0.0f);
    EXPECT_FALSE(channel->IsPlaying());

    // For a sound due at 0.05 s this stops on frame 3, at 0.047 s, and the next call on frame 5,
    // at 0.078 s, so the start is caught between them.
    RunUntil(look.soundAt - kFrame);
    EXPECT_FALSE(channel->IsPlaying()) << "the sound waits";
    RunUntil(look.soundAt + kFrame);
    // Must hold before going on, since the following line dereferences the channel's clip.
    ASSERT_TRUE(channel->IsPlaying());
    EXPECT_EQ(channel->Clip()->Name(), look.clip);
    EXPECT_FLOAT_EQ(channel->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(channel->Pitch(), 1.0f);

    RunUntil(0.25 + kFrame);
    EXPECT_EQ(parts.background->Color(), look.tint);
    EXPECT_NEAR(Uniform(*parts.header), 1.0f, 0.002f) << "popped in, the pulse just begun";
    EXPECT_EQ(Uniform(*parts.middleIcons), 0.0f);
    RunUntil(0.85 + kFrame);
    EXPECT_EQ(Uniform(*parts.middleIcons), 1.0f);
    EXPECT_EQ(Uniform(*parts.button), 0.0f);
    // The header's pulse begins at 0.25 s and takes a second each way: down to 0.95 at 1.25 s and
    // back to 1 at 2.25 s. The tolerance absorbs the extra frame.
    RunUntil(1.25 + kFrame);
    EXPECT_EQ(Uniform(*parts.button), 1.0f);
    EXPECT_NEAR(Uniform(*parts.header), 0.95f, 0.002f) << "the pulse's low point";
    RunUntil(2.25 + kFrame);
    EXPECT_NEAR(Uniform(*parts.header), 1.0f, 0.002f) << "and back up";
}

TEST_P(LevelEndLook, ShowingItAgainReplaysTheSequenceFromTheResetState) {
    Parts parts = Make();
    Show(*parts.screen);
    // Stops in the middle of a downward swing of the pulse, so an animation left over from the
    // first showing would disturb the scales checked below.
    RunUntil(3.0);
    parts.screen->SetActive(false);
    engine.Step(kFrame);
    Show(*parts.screen);
    EXPECT_EQ(parts.background->Color(), glm::vec4(0.0f));
    for (Platform::Transform* part : {parts.header, parts.middleIcons, parts.button}) {
        EXPECT_EQ(Uniform(*part), 0.0f) << part->Object().Name();
    }
    RunUntil(0.25 + kFrame);
    EXPECT_EQ(parts.background->Color(), GetParam().tint);
    EXPECT_NEAR(Uniform(*parts.header), 1.0f, 0.002f) << "the old pulse ended with the reset";
    // Half a second into the new pulse's first downward swing, so the header must be below full
    // size.
    RunUntil(0.75);
    EXPECT_LT(Uniform(*parts.header), 1.0f) << "the new pulse runs";
}

// Tints are given on a 0 to 255 scale and divided down. The one-argument vec4 fills alpha too, so
// the fail tint is 160/255, about 0.63, in all four channels. The last argument names each test
// case after its screen.
INSTANTIATE_TEST_SUITE_P(
    BothScreens, LevelEndLook,
    ::testing::Values(Look{"LevelCompleteUI", glm::vec4(230, 230, 230, 215) / 255.0f,
                           "LevelComplete", 0.05},
                      Look{"LevelFailUI", glm::vec4(160.0f) / 255.0f, "LevelFail", 0.2}),
    [](const auto& each) { return std::string(each.param.screen); });

TEST_F(LevelEnd, ShowingTheCompleteScreenAgainPutsTheCoinsBackAtTheBurstPoint) {
    LevelCompleteUI& screen = MakeLevelComplete();
    screen.Init();
    Show(screen);
    // Coins are in flight at this point, since the first lands at 0.75 s. Showing the screen again
    // must reset them without waiting for a frame.
    RunUntil(0.5);
    screen.SetActive(false);
    Show(screen);
    for (const Platform::Transform* coin : screen._coins) {
        EXPECT_EQ(coin->LocalPosition(), glm::vec3(0.0f)) << coin->Object().Name();
        EXPECT_EQ(coin->LocalScale(), glm::vec3(0.0f)) << coin->Object().Name();
    }
}

}  // namespace
