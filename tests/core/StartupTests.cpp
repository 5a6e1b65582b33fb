/*
 * Runs the FrameWork bootstrap in a small test world and checks what it leaves behind: the order
 * of load, remote fetch and Init calls, the state entered, the recorded version, and the fate of a
 * save that is damaged, cannot be read or leads to a failed start. A test first prepares the save
 * file and the services, then calls StartUp, then reads the results. Much of what it reads is
 * static state of LevelManager, Game and FrameWork, so the tests change the values in memory after
 * saving, to tell what was loaded from what was merely left over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/RemoteConfig.h"
#include "core/FrameWork.h"
#include "core/Game.h"
#include "core/IInit.h"
#include "levels/LevelManagerMulti.h"
#include "platform/base/Application.h"
#include "platform/base/FileRead.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "save/Save.h"
#include "support/LevelWorld.h"
#include "ui/UI.h"

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using Trellis::LevelManager;
using Trellis::Core::FrameWork;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

// A service that records what start-up had done when its Init ran.
class InitProbe : public Platform::Behaviour, public Trellis::IInit {
public:
    // Shared by every probe and every test in the process, which is why the fixture clears it.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }

    bool fails = false;

    void Init() override {
        // Gives a string such as "Active not awake, level 2, remote fetched", so the state at the
        // moment of the call can be compared once start-up is over.
        Calls().push_back(Object().Name() + (IsAwake() ? " awake" : " not awake") + ", level " +
                          std::to_string(LevelManager::LevelIndex) +
                          (Trellis::RemoteConfig::IsInitialized() ? ", remote fetched" : ""));
        // Thrown after the call is recorded, so a failing Init still counts in Calls().
        if (fails) {
            throw std::runtime_error("no device");
        }
    }
};

class StartupTest : public ::testing::Test {
protected:
    // Three starting levels and an empty loop list: saved index 2 gives "Start 2", while 5 has no
    // level to turn to.
    StartupTest() : manager(world.AddManager(world.StagelessList("Start", 3), {})) {
        InitProbe::Calls().clear();
    }

    // A fresh process start: the save as a previous run left it, then the bootstrap.
    void SaveLevelIndex(int index) {
        // Loads first, so the save written below differs from the loaded state in the index alone.
        Trellis::Save::Load();
        LevelManager::LevelIndex = index;
        Trellis::Save::SaveGame();
        // Back to 0 in memory, so an index of 2 seen after start-up can only have come from the
        // file.
        LevelManager::LevelIndex = 0;
    }
    // Outside an activation batch the bootstrap is over when this returns; the tests check its
    // results without stepping the engine.
    void StartUp() { world.engine.CreateObject("FrameWork").AddComponent<FrameWork>(); }

    // Declared before manager, whose initialiser uses it; members are built in the order of
    // declaration.
    Testing::LevelWorld world;
    Trellis::LevelManagerMulti& manager;
};

TEST_F(StartupTest, InitRunsOnEveryServiceInactiveOnesIncludedAfterTheLoadAndTheRemoteFetch) {
    SaveLevelIndex(2);
    Platform::SceneObject& hidden = world.engine.CreateObject("Hidden");
    hidden.SetActive(false);
    // Built inside one activation batch, as a loaded scene is, so that no Awake has run yet.
    {
        const Platform::Engine::ActivationBatch batch(world.engine);
        world.engine.CreateObject("Active").AddComponent<InitProbe>();
        hidden.CreateChild("Inactive").AddComponent<InitProbe>();
        // Created last, yet the probes must report that they are not awake: the bootstrap runs
        // ahead of their Awake whatever the order of creation.
        StartUp();
    }

    // Compared in no order, as the test promises none between services.
    EXPECT_THAT(InitProbe::Calls(),
                UnorderedElementsAre("Active not awake, level 2, remote fetched",
                                     "Inactive not awake, level 2, remote fetched"));
    EXPECT_EQ(Testing::LevelWorld::CurrentLevelName(manager), "Start 2");
    // Its parent is off, so it has had its Init but still no Awake after the batch has closed.
    EXPECT_FALSE(hidden.Find("Inactive")->GetComponent<InitProbe>()->IsAwake());
}

TEST_F(StartupTest, AFailingInitIsLoggedWithItsBehaviourAndTheOthersStillRun) {
    auto& broken = world.engine.CreateObject("Broken").AddComponent<InitProbe>();
    broken.fails = true;
    world.engine.CreateObject("Fine").AddComponent<InitProbe>();
    // Captured only from here on, so the single line expected below is one that start-up wrote.
    Platform::LogCapture log;

    StartUp();

    EXPECT_EQ(InitProbe::Calls().size(), 2u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Error);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("InitProbe"));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("\"Broken\""));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("no device"));
    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
}

TEST_F(StartupTest, WithoutAMainMenuStartUpEntersGame) {
    std::vector<GameStateEnum> states;
    // Subscribed before StartUp, since the state changes inside that call.
    Game::OnStateChanged.Subscribe([&](GameStateEnum s) { states.push_back(s); });

    StartUp();

    EXPECT_TRUE(Game::Initialized);
    EXPECT_THAT(states, ElementsAre(GameStateEnum::Game));
    EXPECT_TRUE(Platform::Application::KeepAwake());
    EXPECT_EQ(Platform::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Testing::LevelWorld::CurrentLevelName(manager), "Start 0");
}

TEST_F(StartupTest, WithAMainMenuStartUpWaitsThereWithoutAnEvent) {
    // Has to be set before StartUp, which decides by it whether to enter the game or wait.
    Trellis::UI::UI::SetHasMainMenu(true);
    std::vector<GameStateEnum> states;
    Game::OnStateChanged.Subscribe([&](GameStateEnum s) { states.push_back(s); });

    StartUp();
    // No event has been raised, although the first level is already built behind the menu.
    EXPECT_THAT(states, ElementsAre());
    EXPECT_EQ(Testing::LevelWorld::CurrentLevelName(manager), "Start 0");

    Game::Activate();
    EXPECT_THAT(states, ElementsAre(GameStateEnum::Game));
}

TEST_F(StartupTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsOnTheDefaults) {
    // Saves index 2 so that "Start 0" below proves the defaults were used and not an old value.
    SaveLevelIndex(2);
    world.data.Write("save.dat", "TRSV damaged");
    Platform::LogCapture log;

    StartUp();

    EXPECT_EQ(Game::CurrentState(), GameStateEnum::Game);
    EXPECT_EQ(Testing::LevelWorld::CurrentLevelName(manager), "Start 0");
    EXPECT_EQ(LevelManager::completedHardLevels.size(), 100u);
    EXPECT_EQ(log.Count((world.data / "save.dat").string()), 1);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(world.data.Path())) {
        // The rest of the name is not known to the test, so the folder is searched by prefix. The
        // content shows that the damaged bytes were kept unchanged.
        if (entry.path().filename().string().starts_with("save.dat.unreadable-")) {
            kept.push_back(world.data.Read(entry.path().filename().string()));
        }
    }
    EXPECT_THAT(kept, ElementsAre("TRSV damaged"));
}

TEST_F(StartupTest, AStartThatFailsEndsTheGameWithItsReasonAndNeverSavesOverTheFile) {
    SaveLevelIndex(5);  // past the three starting levels, and the loop list is empty
    const std::string saved = world.data.Read("save.dat");
    Platform::LogCapture log;

    StartUp();
    LevelManager::LevelIndex = 0;  // whatever memory holds now is not the player's progress
    // A pause is a moment when a running game may save. Memory holds 0 and the file 5, so a save
    // here would show as a changed file.
    Platform::Application::NotifyPause(true);

    EXPECT_TRUE(Platform::Application::IsQuitRequested());
    EXPECT_EQ(Platform::Application::ExitCode(), 1);
    EXPECT_THAT(Platform::Application::ErrorReason(),
                AllOf(HasSubstr("the game could not start: "), HasSubstr("_loopLevels is empty")));
    EXPECT_EQ(log.Count("the game could not start"), 1);
    EXPECT_EQ(world.data.Read("save.dat"), saved);
}

struct ReadErrorCase {
    const char* name;
    int failingReads;
};

// GoogleTest finds this overload by the parameter's type and prints the name instead of the raw
// bytes.
void PrintTo(const ReadErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveReadErrorTest : public StartupTest,
                          public ::testing::WithParamInterface<ReadErrorCase> {};

// A read error says nothing of the file: a passing one is retried, a lasting one leaves the file
// as it is, however often the game saves.
TEST_P(SaveReadErrorTest, IsRetriedAndNeverLeadsToTheFileBeingSetAsideOrWrittenOver) {
    SaveLevelIndex(2);
    const std::string saved = world.data.Read("save.dat");
    int reads = 0;
    const Platform::ScopedFileReadCall failing(
        [&reads](int fd, void* buffer, std::size_t size) -> long {
            // Counts from the first read after the hook is set: with failingReads at 2, calls 0
            // and 1 fail and the next one reaches the real read.
            if (reads++ < GetParam().failingReads) {
                errno = EIO;
                return -1;
            }
            return ::read(fd, buffer, size);
        });
    Platform::LogCapture log;

    StartUp();
    // Start-up tries three times, so one or two failures still leave a good try, while 1000 use up
    // all of them.
    const bool lasting = GetParam().failingReads > 2;
    EXPECT_EQ(LevelManager::LevelIndex, lasting ? 0 : 2);
    // Differs from both the saved 2 and the default 0, so a save that reaches the file must change
    // it.
    LevelManager::LevelIndex = 1;
    // Succeeds in the lasting case too, where the progress goes to the fallback path instead of
    // save.dat.
    EXPECT_TRUE(Trellis::Save::TrySaveGame());

    EXPECT_EQ(world.data.Read("save.dat") == saved, lasting);
    EXPECT_EQ(std::filesystem::exists(Trellis::Save::UnreadFallbackPath()), lasting);
    EXPECT_EQ(log.Count("could not be read after 3 tries (save file "), lasting ? 1 : 0);
    EXPECT_EQ(log.Count("Input/output error"), lasting ? 1 : 0);
    EXPECT_EQ(log.Count("could not be loaded"), 0) << "an unread file is not set aside as damaged";
}

INSTANTIATE_TEST_SUITE_P(ReadErrors, SaveReadErrorTest,
                         ::testing::Values(ReadErrorCase{"once", 1}, ReadErrorCase{"twice", 2},
                                           ReadErrorCase{"always", 1000}));

struct VersionCase {
    const char* version;
    std::optional<int> number;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << '"' << c.version << '"';
}

class VersionTest : public StartupTest, public ::testing::WithParamInterface<VersionCase> {};

// A start records the build's number; a version that is no such number keeps the loaded one.
TEST_P(VersionTest, StartUpRecordsTheVersionNumberOnlyWhenItIsOne) {
    Trellis::Save::Load();
    FrameWork::_version = 42;
    Trellis::Save::SaveGame();
    // Drops the 42 from memory, so that finding it later proves it was loaded. The version is set
    // after this, so the reset cannot undo it.
    Platform::StaticReset::ResetAll();
    Platform::Application::SetVersion(GetParam().version);
    Platform::LogCapture log;

    StartUp();

    EXPECT_EQ(FrameWork::VersionNumber(GetParam().version), GetParam().number);
    // "1.2.3" records 123 and "1.2.3-beta" leaves the loaded 42. For "4.2" both values are 42, and
    // the log count below tells the cases apart.
    EXPECT_EQ(FrameWork::_version, GetParam().number.value_or(42));
    EXPECT_EQ(log.Count("application version"), GetParam().number ? 0 : 1);
}

// The digits are joined without their dots. 255 is accepted and 256 is not; a suffix, a sign or
// dots alone give no number.
INSTANTIATE_TEST_SUITE_P(Versions, VersionTest,
                         ::testing::Values(VersionCase{"1.2.3", 123}, VersionCase{"4.2", 42},
                                           VersionCase{"0.0.0", 0}, VersionCase{"2.5.5", 255},
                                           VersionCase{"2.5.6", std::nullopt},
                                           VersionCase{"1.2.3-beta", std::nullopt},
                                           VersionCase{"...", std::nullopt},
                                           VersionCase{"+1.2", std::nullopt}));

}  // namespace
