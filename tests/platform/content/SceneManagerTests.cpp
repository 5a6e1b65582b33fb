#include "platform/content/SceneManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Log.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"

// Content names the type by its namespace: "Test::Marker".
namespace Test {

// Records when the objects of a loaded scene wake up.
class Marker : public Platform::Behaviour {
public:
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
        library.Registry().Register<Marker>();
        loading = &manager.LoadScene(0);
    }

    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((folder.Path() / name).parent_path());
        std::ofstream(folder.Path() / name) << text;
    }
    void Step() { engine.Step(1.0f / 60.0f); }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const auto& scene : engine.Scenes()) {
            names.push_back(scene->Name());
        }
        return names;
    }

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
    const auto load = manager.LoadSceneAsync(manager.GetActiveScene().BuildIndex() + 1);
    std::vector<float> progress{load->Progress()};
    int completions = 0;
    load->OnCompleted([&](AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.IsDone());
        EXPECT_EQ(done.Progress(), 1.0f);
        EXPECT_EQ(Marker::awakened, 1) << "the scene is built and awake when completion is told";
        // What the loading screen does: unload the scene that is active now, itself.
        (void)manager.UnloadSceneAsync(manager.GetActiveScene());
    });

    for (int frame = 0; frame < 10 && !load->IsDone(); ++frame) {
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(Marker::awakened, 0) << "nothing is built before the last step";
        Step();
        progress.push_back(load->Progress());
    }
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f})) << "work spread over two frames";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Loading", "Game"}));
    EXPECT_EQ(&manager.GetActiveScene(), loading) << "additive loads leave the active scene";
    ASSERT_NE(load->TargetScene(), nullptr);
    EXPECT_NE(load->TargetScene()->Find("Board"), nullptr);

    Step();  // the unload asked for in the callback
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Game"});
    EXPECT_EQ(manager.GetActiveScene().Name(), "Game");
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, UnloadingReportsCompletionAfterTheNextFrame) {
    Platform::Scene& game = manager.LoadScene(1, LoadSceneMode::Additive);
    const auto unload = manager.UnloadSceneAsync(game);
    bool completed = false;
    unload->OnCompleted([&](AsyncOperation&) { completed = true; });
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
    Step();
    Step();
    ASSERT_NE(load->TargetScene(), nullptr);
    Platform::Scene& game = *load->TargetScene();
    const auto first = manager.UnloadSceneAsync(game);
    const auto second = manager.UnloadSceneAsync(game);

    Platform::LogCapture log;
    Step();
    EXPECT_TRUE(first->Succeeded());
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
    const auto load = manager.LoadSceneAsync(2);
    bool completed = false;
    load->OnCompleted([&](AsyncOperation&) { completed = true; });
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Succeeded());
    EXPECT_FALSE(completed);
    EXPECT_EQ(load->Error(), "no scene at build index 2 (the build has 2)");
    EXPECT_EQ(log.Count("no scene at build index 2"), 1);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});
}

TEST_F(SceneManagerTest, ABrokenSceneFileFailsTheLoadNamingTheFileAndBuildsNothing) {
    Write("scenes/Game.json",
          R"({"objects": [{"name": "Board", "components": [{"type": "Nope"}]}]})");
    Platform::LogCapture log;
    const auto load = manager.LoadSceneAsync(1);
    Step();
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Succeeded());
    EXPECT_NE(load->Error().find("build index 1"), std::string::npos) << load->Error();
    EXPECT_NE(load->Error().find("scenes/Game.json"), std::string::npos) << load->Error();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});
}

TEST_F(SceneManagerTest, RequestsRunInOrderOneStepAFrame) {
    const auto first = manager.LoadSceneAsync(1);
    const auto second = manager.LoadSceneAsync(1);
    Step();
    Step();
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(second->Progress(), 0.0f);
    Step();
    Step();
    EXPECT_TRUE(second->Succeeded());
    EXPECT_EQ(engine.Scenes().size(), 3u);
    EXPECT_EQ(manager.GetSceneByBuildIndex(1), first->TargetScene());
}

}  // namespace
