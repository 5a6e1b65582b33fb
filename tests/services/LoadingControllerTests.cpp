// The loading screen over the shipped loading scene, with a small scene after it in the build,
// and drawn over the shipped game scene. The drawn tests also write
// build/<preset>/test-output/looks/loading.png and loading-realtime.png for a person to look at.
#include "services/LoadingController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/base/Log.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/render/Image.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UIText.h"
#include "support/DataFolder.h"
#include "support/OffscreenWindow.h"
#include "support/SceneSearch.h"

namespace {

using Trellis::LoadingController;

// Runs the shipped loading scene from a temporary content folder in which a tiny scene follows it,
// so a whole load can be stepped through without drawing.
class LoadingScreen : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The files must exist and the component types must be registered before LoadScene reads the
    // build list and creates the loading scene; only then is there a controller to find.
    LoadingScreen() {
        const std::filesystem::path shipped =
            std::filesystem::path(BREWLINE_SOURCE_DIR) / "content";
        std::filesystem::create_directories(folder.Path() / "scenes");
        std::filesystem::copy_file(shipped / "scenes/Loading.json",
                                   folder.Path() / "scenes/Loading.json");
        // The position in this list is the build index: 0 is the loading scene, 1 the scene it
        // leads to.
        Write("scenes.json", R"({"scenes": ["scenes/Loading.json", "scenes/Next.json"]})");
        Write("scenes/Next.json", R"({"objects": [{"name": "Board"}, {"name": "Ui"}]})");
        Platform::RegisterPlatformComponents(library.Registry());
        Brewline::RegisterGameComponents(library.Registry());
        (void)manager.LoadScene(0, Platform::LoadSceneMode::Single);
        controller = Platform::Engine::Get().FindObjectOfType<LoadingController>();
    }

    // Replaces the file if it exists. The stream is a temporary, so the text is flushed and the
    // file closed before the call returns.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder.Path() / name) << text;
    }
    void Step() { engine.Step(kFrame); }
    // Steps whole frames, so it stops less than one frame past the given time, and does nothing if
    // that time has already passed.
    void StepUntil(double seconds) {
        while (Platform::Time::Now() < seconds) {
            Step();
        }
    }
    [[nodiscard]] std::string Caption() const { return controller->text->Text(); }
    [[nodiscard]] float Fill() const { return controller->loadingBarFill->FillAmount(); }
    [[nodiscard]] std::vector<std::string> SceneNames() const {
        return Testing::LoadedSceneNames(engine);
    }

    // The folder comes first because the library is built on its path; as members are destroyed in
    // reverse order, it also outlives the library and the engine.
    Testing::DataFolder folder;
    Platform::Engine engine;
    Platform::ContentLibrary library{folder.Path()};
    Platform::SceneManager& manager = Platform::SceneManager::Get();
    // Belongs to the loading scene, so it must not be used, not even through Caption or Fill, once
    // that scene is unloaded.
    LoadingController* controller = nullptr;
};

TEST_F(LoadingScreen, RealtimeLoadsAtOnceWithTheBarFollowingTheLoadThenLeavesTheNextSceneAlone) {
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->loadingMode, LoadingController::LoadingMode::Realtime) << "as shipped";
    ASSERT_NE(controller->text, nullptr);
    ASSERT_NE(controller->loadingBarFill, nullptr);
    Step();
    ASSERT_NE(controller->loadingOperation, nullptr) << "the load starts on the first frame";
    EXPECT_EQ(Caption(), "Loading");

    std::vector<float> bar{Fill()};
    bool bothLoaded = false;
    // Runs until the loading scene is gone. The cap makes a stuck load end in failed checks
    // instead of a hang; with the sleep below it allows at least 4 s.
    for (int frame = 0; frame < 20'000 && manager.GetSceneByBuildIndex(0); ++frame) {
        // Sampled before the step, while the loading scene is known to be there. The last sample
        // is therefore from the frame before the scene goes, and the bar must be full by then.
        bar.push_back(Fill());
        // Scene 0 is still loaded whenever this runs, so finding scene 1 here means that both were
        // loaded at once.
        bothLoaded = bothLoaded || manager.GetSceneByBuildIndex(1) != nullptr;
        Step();
        // The next scene is read on another thread: let it run.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar never runs backwards";
    EXPECT_EQ(bar.back(), 1.0f) << "full when the load is done";
    EXPECT_TRUE(bothLoaded);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Next"});
    EXPECT_EQ(manager.GetActiveScene().Name(), "Next");
}

TEST_F(LoadingScreen, PlaceholderFillsForASecondLoadsAfterAQuarterMoreAndAnimatesTheCaption) {
    // Set before the first step, because in Realtime mode that step would already start the load.
    controller->loadingMode = LoadingController::LoadingMode::PlaceHolder;
    // A value other than zero, so that the check for an empty bar shows the controller reset it.
    controller->loadingBarFill->SetFillAmount(0.7f);
    // Nothing after the loading scene: its load fails, so the screen stays to be watched.
    Write("scenes.json", R"({"scenes": ["scenes/Loading.json"]})");
    // The build list was already read by the constructor; the cache is dropped so that the shorter
    // list counts.
    library.ClearCache();
    Platform::LogCapture log;
    // Checked half-way through each 0.4 s step of the caption, away from the frame edges.
    const std::vector<std::pair<double, std::string>> captions{
        {0.2, "Loading"},    {0.6, "Loading."}, {1.0, "Loading.."},
        {1.4, "Loading..."}, {1.8, "Loading"},
    };
    Step();
    EXPECT_EQ(Fill(), 0.0f) << "the bar starts empty";
    // The number of dots is the count of finished 0.4 s steps, modulo four: 0.6 s is in step 1 and
    // shows one dot, while 1.8 s is in step 4 and shows none again.
    for (const auto& [at, caption] : captions) {
        StepUntil(at);
        EXPECT_EQ(Caption(), caption) << at << " s";
        // Comparing doubles exactly works here because the table holds the same literal.
        if (at == 0.6) {
            EXPECT_GT(Fill(), 0.0f);
            EXPECT_LT(Fill(), 1.0f);
        }
        if (at == 1.0) {
            EXPECT_EQ(controller->loadingOperation, nullptr) << "no load before 1.25 s";
        }
        if (at == 1.4) {
            EXPECT_EQ(Fill(), 1.0f) << "full after a second";
            // Fatal, since the next check dereferences the operation.
            ASSERT_NE(controller->loadingOperation, nullptr) << "loading after 1.25 s";
            EXPECT_EQ(controller->loadingOperation->Error(),
                      "no scene at build index 1 (the build has 1)");
        }
    }
}

// Writes the window's current pixels as a PNG. A failed ASSERT leaves only this helper: the
// calling test is marked as failed but carries on.
void SaveLook(Platform::GlRenderBackend& window, const std::string& name) {
    std::string error;
    const std::optional<Platform::Image> image = window.ReadPixels(error);
    ASSERT_TRUE(image) << error;
    const auto folder = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "looks";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(Platform::SavePng(*image, folder / name, error)) << error;
}

// The shipped content drawn into an offscreen window, from the loading scene on.
class LoadingScreenLook : public ::testing::Test {
protected:
    // The setup is here and not in a constructor because ASSERT macros return from the function,
    // which a constructor doesn't allow; a fatal failure here also keeps the test body from
    // running. The window is opened before the scene loads.
    void SetUp() override {
        Platform::RegisterPlatformComponents(library.Registry());
        Brewline::RegisterGameComponents(library.Registry());
        window = Testing::OpenOffscreenWindow(engine.GetSystem<Platform::RenderSystem>());
        ASSERT_NE(window, nullptr);
        (void)Platform::SceneManager::Get().LoadScene(0, Platform::LoadSceneMode::Single);
        controller = engine.FindObjectOfType<LoadingController>();
        ASSERT_NE(controller, nullptr);
    }

    Testing::DataFolder data;
    Platform::Engine engine;
    Platform::ContentLibrary library{std::filesystem::path(BREWLINE_SOURCE_DIR) / "content"};
    Platform::GlRenderBackend* window = nullptr;
    LoadingController* controller = nullptr;
};

// The shipped screen drawn at the window's default size, while the bar is part-way.
TEST_F(LoadingScreenLook, DrawsTheCaptionAndTheBarPartWay) {
    controller->loadingMode = LoadingController::LoadingMode::PlaceHolder;
    // At 0.5 s the caption is in its second step (0.5 / 0.4 = 1.25), so it has one dot, and the
    // bar, which takes a second to fill, is part-way.
    while (Platform::Time::Now() < 0.5) {
        engine.Step(1.0f / 60.0f);
    }
    SaveLook(*window, "loading.png");
    EXPECT_EQ(controller->text->Text(), "Loading.");
    EXPECT_GT(controller->loadingBarFill->FillAmount(), 0.3f);
    EXPECT_LT(controller->loadingBarFill->FillAmount(), 1.0f);
}

// The shipped start: the game scene's meshes and pictures go to the GPU, and its draw states are
// readied, while the loading screen still shows, so its first drawn frame makes no copy.
TEST_F(LoadingScreenLook, TheGameSceneIsOnTheGpuBeforeItsFirstDrawnFrame) {
    engine.Step(1.0f / 60.0f);
    ASSERT_NE(controller->loadingOperation, nullptr);
    // A shared copy keeps the operation readable whatever becomes of the controller that started
    // it.
    const std::shared_ptr<Platform::AsyncOperation> load = controller->loadingOperation;

    std::vector<float> bar;
    bool shot = false;
    // Stays at -1 if no step of the loop finishes the load, so the check for zero can't pass
    // unmeasured.
    long copiesInWakeFrame = -1;
    for (int frame = 0; frame < 20'000 && !load->IsDone(); ++frame) {
        bar.push_back(controller->loadingBarFill->FillAmount());
        // CopiesMade is a running total, so the difference across one step is the work of that
        // frame; it is kept only for the step that completes the load.
        const long copies = window->CopiesMade();
        engine.Step(1.0f / 60.0f);
        if (load->IsDone()) {
            copiesInWakeFrame = window->CopiesMade() - copies;
        } else if (!shot && load->Progress() > Platform::SceneManager::kBuiltAt) {
            // Taken once, on the first frame where progress is past kBuiltAt but the load isn't
            // done, so the loading screen is what gets drawn.
            SaveLook(*window, "loading-realtime.png");
            shot = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    EXPECT_TRUE(shot) << "a frame while the GPU copies were made";
    EXPECT_EQ(copiesInWakeFrame, 0) << "the frame that wakes and first draws the game scene";
    // Read with no further step after the load is done, as the loading scene and its controller go
    // away once the next scene takes over.
    bar.push_back(controller->loadingBarFill->FillAmount());
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar never runs backwards";
    EXPECT_EQ(bar.back(), 1.0f);
}

}  // namespace
