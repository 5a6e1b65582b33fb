/*
 * Drives scene loads and unloads through the manager, frame by frame, against a real content
 * folder. The fixture loads a loading scene first, and the tests then request the game scene and
 * step the engine until the returned operation ends. A load passes through reading the file on
 * another thread, building objects in slices, letting preparers work, and waking the scene in a
 * frame of its own. The operation's progress marks these stages, and a static wake counter shows
 * when behaviours really wake. Failures are reported through the operation and the log instead of
 * an exception.
 */
#include "platform/content/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/base/Log.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ScenePreparer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"
#include "support/SceneSearch.h"

// Content names the type by its namespace: "Test::Marker".
namespace Test {

// Records when the objects of a loaded scene wake up.
class Marker : public Platform::Behaviour {
public:
    // Static, because the content library creates the instances and a test has no handle to them.
    // The fixture resets it, since it would otherwise carry over between tests in one process.
    static inline int awakened = 0;
    void Awake() override { ++awakened; }
};

}  // namespace Test

namespace {

using Platform::AsyncOperation;
using Platform::LoadSceneMode;
using Platform::SceneManager;
using Test::Marker;

// A content folder with a loading scene (index 0) and a game scene (index 1).
class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        Marker::awakened = 0;
        Write("scenes.json", R"({"scenes": ["scenes/Loading.json", "scenes/Game.json"]})");
        Write("scenes/Loading.json", R"({"objects": [{"name": "LoadingScreen"}]})");
        Write("scenes/Game.json", R"({"objects": [{"name": "Board", "components": [
            {"type": "Test::Marker"}]}, {"name": "Ui"}]})");
        // The game scene names this type, so it has to be registered before that scene is built.
        // The loading scene has no components and doesn't depend on it.
        library.Registry().Register<Marker>();
        // Without a mode, LoadScene replaces what is loaded, while LoadSceneAsync without a mode
        // adds a scene beside it. Many tests below rely on that difference.
        loading = &manager.LoadScene(0);
    }

    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((folder.Path() / name).parent_path());
        std::ofstream(folder.Path() / name) << text;
    }
    void Step() { engine.Step(1.0f / 60.0f); }
    // Steps until `operation` ends, recording its progress after each frame. The file is read on
    // another thread, so frames may pass before it is in; the pause lets that thread run.
    std::vector<float> StepUntilDone(const AsyncOperation& operation) {
        // The first entry is taken before any frame, so the list holds one value more than the
        // number of frames stepped.
        std::vector<float> progress{operation.Progress()};
        // The bound turns a load that never ends into a failed test. With the pause below, 20,000
        // frames take at least four seconds.
        for (int frame = 0; frame < 20'000 && !operation.IsDone(); ++frame) {
            Step();
            progress.push_back(operation.Progress());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return progress;
    }
    [[nodiscard]] std::vector<std::string> SceneNames() const {
        return Testing::LoadedSceneNames(engine);
    }

    // Declared first because the library's initializer reads its path, and so destroyed last,
    // after the library and the engine.
    Testing::DataFolder folder;
    Platform::Engine engine;
    Platform::ContentLibrary library{folder.Path()};
    SceneManager& manager = SceneManager::Get();
    Platform::Scene* loading = nullptr;
};

TEST_F(SceneManagerTest, LoadingSingleReplacesEveryScene) {
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"})
        << "the engine's empty scene went too";
    EXPECT_EQ(&manager.GetActiveScene(), loading);
    EXPECT_EQ(manager.GetActiveScene().BuildIndex(), 0);
    EXPECT_EQ(manager.SceneCountInBuildSettings(), 2);
    EXPECT_EQ(manager.GetSceneByBuildIndex(0), loading);
    EXPECT_EQ(manager.GetSceneByBuildIndex(1), nullptr);
}

TEST_F(SceneManagerTest, AnAdditiveLoadRisesToCompletionThenBothScenesLiveUntilTheFirstIsUnloaded) {
    // The active scene is Loading with index 0, so this asks for index 1, the game.
    const auto load = manager.LoadSceneAsync(manager.GetActiveScene().BuildIndex() + 1);
    int completions = 0;
    load->OnCompleted([&](AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.IsDone());
        EXPECT_EQ(done.Progress(), 1.0f);
        EXPECT_EQ(Marker::awakened, 1) << "the scene is built and awake when completion is told";
        // What the loading screen does: unload the scene that is active now, itself.
        (void)manager.UnloadSceneAsync(manager.GetActiveScene());
    });

    const std::vector<float> progress = StepUntilDone(*load);
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    // Two checks work together here: the values never fall, and 1 appears once, as the last value.
    // A loading bar can therefore treat 1 as the end.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "the progress never falls";
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1) << "1 only once done";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Loading", "Game"}));
    EXPECT_EQ(&manager.GetActiveScene(), loading) << "additive loads leave the active scene";
    ASSERT_NE(load->TargetScene(), nullptr);
    EXPECT_NE(load->TargetScene()->Find("Board"), nullptr);

    // The callback ran inside a frame and could only request the unload, so both scenes were still
    // present above. This frame carries it out, and the remaining scene becomes the active one.
    Step();  // the unload asked for in the callback
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Game"});
    EXPECT_EQ(manager.GetActiveScene().Name(), "Game");
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, TheBuildIsSlicedOverFramesWithItsRootsAsleepUntilTheLast) {
    // One step a frame makes each build step visible as a progress value of its own.
    manager.SetBuildStepsPerFrame(1);
    const auto load = manager.LoadSceneAsync(1);
    // The number of frames the read takes is unknown, so the loop waits for the progress that
    // marks its end. The frame that reaches it has done no build step yet.
    while (load->Progress() < SceneManager::kReadShare) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Two objects: each is created, then its fields are set, one step a frame, then it wakes.
    Platform::Scene* game = manager.GetSceneByBuildIndex(1);
    ASSERT_NE(game, nullptr) << "the scene is there, loading, beside the loading scene";
    // The engine already lists the scene, but the operation doesn't hand it out until it is awake.
    EXPECT_EQ(load->TargetScene(), nullptr);
    std::vector<float> progress{load->Progress()};
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        progress.push_back(load->Progress());
        EXPECT_EQ(Marker::awakened, 0) << "frame " << frame;
        for (const auto& root : game->Roots()) {
            EXPECT_FALSE(root->ActiveInHierarchy()) << root->Name() << " frame " << frame;
        }
    }
    EXPECT_EQ(game->Roots().size(), 2u);
    const float read = SceneManager::kReadShare;
    const float span = SceneManager::kBuiltAt - read;
    // Four steps divide the span into quarters, so frames one to three add 0.25, 0.5 and 0.75 of
    // it. The fourth would reach kBuiltAt, but with no preparer it goes straight on to kWokenAt.
    // The floats are compared exactly, so reordering the arithmetic on either side can break the
    // match.
    EXPECT_EQ(progress, (std::vector<float>{read, read + span * 0.25f, read + span * 0.5f,
                                            read + span * 0.75f, SceneManager::kWokenAt}))
        << "nothing to prepare: the build's last frame ends the preparation too";
    EXPECT_FALSE(load->IsDone());
    Step();
    EXPECT_TRUE(load->Succeeded());
    EXPECT_EQ(Marker::awakened, 1);
    EXPECT_EQ(load->TargetScene(), game);
    EXPECT_TRUE(game->Find("Board")->ActiveInHierarchy());
}

// A system of a floor above that needs three frames for each built scene, and notes what it
// saw of the scene when it began.
class ThreeFramePreparer final : public Platform::EngineSystem, public Platform::ScenePreparer {
public:
    static constexpr int kFrames = 3;
    // No frame phase is claimed, so the preparer advances only when it is asked to through
    // BeginPreparing and ContinuePreparing.
    [[nodiscard]] std::span<const Platform::FramePhase> Phases() const override { return {}; }
    void RunPhase(Platform::FramePhase /*phase*/) override {}
    void BeginPreparing(Platform::Scene& scene) override {
        begun = &scene;
        rootsAtBegin = scene.Roots().size();
        left = kFrames;
    }
    // Counts 3 down to 2, 1 and 0, and returns true on the third call. BeginPreparing must have
    // set the counter first: from 0 it would drop to -1 and miss the end.
    bool ContinuePreparing() override { return --left == 0; }
    [[nodiscard]] float PreparedFraction() const override {
        // The cast comes before the division, which would otherwise be done in integers and give 0
        // until the end. The calls yield 1/3, 2/3 and 1.
        return static_cast<float>(kFrames - left) / kFrames;
    }

    Platform::Scene* begun = nullptr;
    std::size_t rootsAtBegin = 0;
    int left = 0;
};

TEST_F(SceneManagerTest, ABuiltSceneSleepsUntilEveryPreparerIsDoneWithTheProgressFollowingThem) {
    // Asking the engine for the system is the whole setup: the manager isn't told about the
    // preparer here.
    auto& preparer = engine.GetSystem<ThreeFramePreparer>();
    manager.SetBuildStepsPerFrame(4);  // the whole build in one frame
    const auto load = manager.LoadSceneAsync(1);
    while (load->Progress() < SceneManager::kReadShare) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Platform::Scene* game = manager.GetSceneByBuildIndex(1);
    std::vector<float> progress;
    // The first of these frames runs all four build steps, begins the preparer and continues it
    // once. That is why three frames are enough and the first value already lies a third of the
    // way past kBuiltAt.
    for (int frame = 0; frame < ThreeFramePreparer::kFrames; ++frame) {
        Step();
        progress.push_back(load->Progress());
        EXPECT_EQ(Marker::awakened, 0) << "frame " << frame;
    }
    EXPECT_EQ(preparer.begun, game);
    EXPECT_EQ(preparer.rootsAtBegin, 2u) << "begun once every object is built";
    const float built = SceneManager::kBuiltAt;
    const float span = SceneManager::kWokenAt - built;
    EXPECT_EQ(progress, (std::vector<float>{built + span / 3.0f, built + span * (2.0f / 3.0f),
                                            SceneManager::kWokenAt}));
    EXPECT_FALSE(load->IsDone());
    Step();
    EXPECT_TRUE(load->Succeeded());
    EXPECT_EQ(Marker::awakened, 1) << "the wake follows in a frame of its own";
}

TEST_F(SceneManagerTest, AnInactiveRootStaysAsleepAfterTheSlicedBuild) {
    // Replacing the file works because the fixture has loaded only the loading scene so far. One
    // marker sits on an inactive root and the other on a child of an active root, so exactly one
    // wake is expected.
    Write("scenes/Game.json", R"({"objects": [{"name": "Board", "active": false, "components": [
        {"type": "Test::Marker"}]}, {"name": "Ui", "children": [{"name": "Panel",
        "components": [{"type": "Test::Marker"}]}]}]})");
    const auto load = manager.LoadSceneAsync(1);
    (void)StepUntilDone(*load);
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    // The sliced build keeps all roots asleep until the end, so waking has to respect the state
    // written in the file and not simply switch every root on.
    EXPECT_FALSE(load->TargetScene()->Find("Board")->ActiveSelf());
    EXPECT_TRUE(load->TargetScene()->Find("Ui/Panel")->ActiveInHierarchy());
    EXPECT_EQ(Marker::awakened, 1) << "only the active root's behaviour woke";
}

TEST_F(SceneManagerTest, ASingleLoadReplacesTheOtherScenesWhenItWakes) {
    const auto load = manager.LoadSceneAsync(1, LoadSceneMode::Single);
    (void)StepUntilDone(*load);
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Game"});
    EXPECT_EQ(&manager.GetActiveScene(), load->TargetScene());
}

TEST_F(SceneManagerTest, UnloadingReportsCompletionAfterTheNextFrame) {
    Platform::Scene& game = manager.LoadScene(1, LoadSceneMode::Additive);
    const auto unload = manager.UnloadSceneAsync(game);
    bool completed = false;
    unload->OnCompleted([&](AsyncOperation&) { completed = true; });
    // The request alone changes nothing: the scene stays loaded until the next frame.
    EXPECT_EQ(engine.Scenes().size(), 2u);
    Step();
    EXPECT_TRUE(unload->Succeeded());
    EXPECT_TRUE(completed);
    EXPECT_EQ(unload->TargetScene(), nullptr);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});

    bool lateCallback = false;
    unload->OnCompleted([&](AsyncOperation&) { lateCallback = true; });
    EXPECT_TRUE(lateCallback) << "subscribing after the end calls back at once";
}

TEST_F(SceneManagerTest, OperationsForgetAScenePulledOutFromUnderThem) {
    const auto load = manager.LoadSceneAsync(1);
    (void)StepUntilDone(*load);
    ASSERT_NE(load->TargetScene(), nullptr);
    Platform::Scene& game = *load->TargetScene();
    // Both requests are accepted while the scene is still loaded. They run one per frame, so the
    // first removes the scene and the second finds it gone. The reference above dangles from then
    // on.
    const auto first = manager.UnloadSceneAsync(game);
    const auto second = manager.UnloadSceneAsync(game);

    Platform::LogCapture log;
    Step();
    EXPECT_TRUE(first->Succeeded());
    // This operation ended long before, yet its pointer is cleared too, so code that keeps an
    // operation doesn't reach a dead scene through it.
    EXPECT_EQ(load->TargetScene(), nullptr) << "the loaded scene is gone";
    Step();
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(second->Succeeded());
    EXPECT_EQ(second->Error(), "the scene to unload is no longer loaded");
    EXPECT_EQ(log.Count("no longer loaded"), 1);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});
}

TEST_F(SceneManagerTest, AnIndexOutsideTheBuildFailsWithAClearErrorAndNoCompletion) {
    Platform::LogCapture log;
    // Index 2 is one past the last. The call returns an operation as usual, and the error arrives
    // with the next frame.
    const auto load = manager.LoadSceneAsync(2);
    bool completed = false;
    load->OnCompleted([&](AsyncOperation&) { completed = true; });
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Succeeded());
    // A failed operation counts as done but doesn't call its completion callbacks, so a caller
    // waiting for them must also look at Succeeded.
    EXPECT_FALSE(completed);
    EXPECT_EQ(load->Error(), "no scene at build index 2 (the build has 2)");
    EXPECT_EQ(log.Count("no scene at build index 2"), 1);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});
}

TEST_F(SceneManagerTest, ABrokenSceneFileFailsTheLoadNamingTheFileAndBuildsNothing) {
    // The file parses, but no type called Nope is registered, so the failure comes from its
    // content.
    Write("scenes/Game.json",
          R"({"objects": [{"name": "Board", "components": [{"type": "Nope"}]}]})");
    Platform::LogCapture log;
    const auto load = manager.LoadSceneAsync(1);
    (void)StepUntilDone(*load);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Succeeded());
    EXPECT_NE(load->Error().find("build index 1"), std::string::npos) << load->Error();
    EXPECT_NE(load->Error().find("scenes/Game.json"), std::string::npos) << load->Error();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});
}

TEST_F(SceneManagerTest, AScenePulledOutWhileItBuildsFailsTheLoad) {
    manager.SetBuildStepsPerFrame(1);
    const auto load = manager.LoadSceneAsync(1);
    // Stops in the first frame in which the scene exists. At one step a frame its four build steps
    // can't be finished by then.
    while (!manager.GetSceneByBuildIndex(1)) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Unloading through the engine goes around the manager, whose operation finds out when it next
    // tries to continue.
    engine.UnloadScene(*manager.GetSceneByBuildIndex(1));
    Platform::LogCapture log;
    (void)StepUntilDone(*load);
    EXPECT_FALSE(load->Succeeded());
    EXPECT_NE(load->Error().find("unloaded while it was being built"), std::string::npos)
        << load->Error();
    EXPECT_EQ(Marker::awakened, 0);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});
}

TEST_F(SceneManagerTest, RequestsRunInOrder) {
    const auto first = manager.LoadSceneAsync(1);
    const auto second = manager.LoadSceneAsync(1);
    (void)StepUntilDone(*first);
    EXPECT_TRUE(first->Succeeded());
    // The second request stays at zero until the first has ended, so the two loads don't overlap.
    EXPECT_EQ(second->Progress(), 0.0f);
    (void)StepUntilDone(*second);
    EXPECT_TRUE(second->Succeeded());
    // Loading plus two separate copies of Game. Looking up their shared build index gives the copy
    // loaded first.
    EXPECT_EQ(engine.Scenes().size(), 3u);
    EXPECT_EQ(manager.GetSceneByBuildIndex(1), first->TargetScene());
}

}  // namespace
