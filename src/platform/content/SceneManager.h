#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace Platform {

class ContentLibrary;
class SceneBuild;
class ScenePreparer;
class Template;
template <typename T>
class BackgroundTask;

/// A scene load or unload in progress. Held through std::shared_ptr; the manager keeps its own
/// reference until the operation ends, so dropping yours does not cancel it.
class AsyncOperation {
public:
    /// 0 when asked for, rising as the work is done, 1 when done. Never falls.
    [[nodiscard]] float Progress() const { return _progress; }
    [[nodiscard]] bool IsDone() const { return _done; }
    /// Why the operation failed; empty while it runs and when it succeeded.
    [[nodiscard]] const std::string& Error() const { return _error; }
    [[nodiscard]] bool Succeeded() const { return _done && _error.empty(); }
    /// The scene loaded, or being unloaded; null before a load has built it, after an unload
    /// finished, when a load failed, and once the loaded scene is unloaded by any means.
    [[nodiscard]] Scene* TargetScene() const { return _scene.Get(); }

    /// Raised once, on the main thread inside Engine::Step, when the operation succeeded. A
    /// failed operation logs its error and does not raise it.
    Event<AsyncOperation&> completed;
    /// Subscribes to `completed`; an operation that already succeeded calls back at once.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    float _progress = 0.0f;
    bool _done = false;
    std::string _error;
    Ref<Scene> _scene;
};

enum class LoadSceneMode : std::uint8_t {
    /// Every loaded scene is unloaded first and the new one becomes active.
    Single,
    /// The new scene joins the loaded ones; the active scene stays.
    Additive,
};

/// The engine's scene manager: scenes by build index (the list in the content folder's
/// scenes.json, through ContentLibrary::Current()), the active scene, and loading and
/// unloading spread over frames.
///
/// An asynchronous load runs in three stages, so that no frame carries a whole load:
///  1. the scene file, its prefabs and templates are read and parsed, and the meshes, pictures
///     and sounds they name made, on a loading thread (progress stays 0 until it ends; the
///     content library is busy meanwhile, and a load asked for on the main thread waits);
///  2. on the main thread, a new scene with the file's name and build index appears and its
///     objects are built a slice a frame (BuildStepsPerFrame), with its roots held inactive so
///     nothing half-built updates or draws (progress rises from kReadShare towards kBuiltAt);
///     from the frame the build ends, the engine's ScenePreparer systems do their share a frame
///     for the built scene (the renderer's GPU copies) until all are done (progress rises
///     towards kWokenAt);
///  3. the frame after, the whole scene wakes at once, Awake and OnEnable across it in execution
///     order as for LoadScene (progress 1, done, `completed` raised).
/// A load that fails at any stage leaves no scene behind. An unload destroys the scene's
/// objects in the first frame after the request. The work happens at the start of the frame
/// (the SceneLoading phase), so behaviours of a scene woken there get Start and Update in that
/// same frame. Requests run one after another, in order.
/// Main thread only; one SceneManager per engine (Engine::GetSystem<SceneManager>()).
class SceneManager : public EngineSystem {
public:
    /// The live engine's scene manager.
    [[nodiscard]] static SceneManager& Get() { return Engine::Get().GetSystem<SceneManager>(); }

    [[nodiscard]] Scene& GetActiveScene() const { return Engine::Get().ActiveScene(); }
    void SetActiveScene(Scene& scene) { Engine::Get().SetActiveScene(scene); }
    /// Scenes in scenes.json; 0 when there is no content library. Throws ContentError for a
    /// bad list.
    [[nodiscard]] int SceneCountInBuildSettings() const;
    /// The loaded scene with this build index (the first, if loaded twice), or null.
    [[nodiscard]] Scene* GetSceneByBuildIndex(int buildIndex) const;

    /// Loads at once. Throws ContentError (an index out of range included); on error the
    /// loaded scenes are left as they were.
    Scene& LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts loading over the next frames (see above). An index outside the build list, or a
    /// file that fails to load, fails the operation with an error naming the index and the file.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    /// Starts unloading `scene`. If it was active, the first remaining scene becomes active.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

    /// The share of a load's progress that reading and parsing stands for.
    static constexpr float kReadShare = 0.3f;
    /// The progress of a load whose objects are all built, before its preparation.
    static constexpr float kBuiltAt = 0.8f;
    /// The progress of a load that is built and prepared, before it wakes.
    static constexpr float kWokenAt = 0.95f;
    /// Objects created, or objects' fields set, per frame of an asynchronous load (at least 1).
    /// The default keeps a frame of the shipped game scene's build well inside a 60 Hz frame.
    [[nodiscard]] std::size_t BuildStepsPerFrame() const { return _buildStepsPerFrame; }
    void SetBuildStepsPerFrame(std::size_t steps) { _buildStepsPerFrame = steps > 0 ? steps : 1; }

    SceneManager();
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    void RunPhase(FramePhase phase) override;

private:
    using FileRead = BackgroundTask<std::shared_ptr<const Template>>;
    struct Preparation {
        ScenePreparer* preparer = nullptr;
        bool done = false;
    };
    struct Request {
        Request(std::shared_ptr<AsyncOperation> asked, int index, LoadSceneMode loadMode);
        Request(Request&&) noexcept;
        Request& operator=(Request&&) noexcept;
        ~Request();

        std::shared_ptr<AsyncOperation> operation;
        int buildIndex = -1;  // a load
        LoadSceneMode mode = LoadSceneMode::Additive;
        ContentLibrary* library = nullptr;      // that the file is read with
        std::unique_ptr<FileRead> read;         // stage 1, while it runs
        std::unique_ptr<SceneBuild> build;      // stage 2 on
        Ref<Scene> scene;                       // the scene being built
        bool built = false;                     // preparation next
        std::vector<Preparation> preparations;  // of the built scene
        bool prepared = false;                  // stage 3 next
    };

    static ContentLibrary& Library();
    /// Runs one step of `request`; true when it has ended.
    bool Advance(Request& request);
    bool AdvanceLoad(Request& request);
    void StartRead(Request& request);
    /// Once the file is read: the scene appears, to be built from the next frame on.
    void TakeRead(Request& request);
    /// A frame of stage 2: a slice of the build, or of its preparation once it is built.
    void BuildOrPrepare(Request& request);
    /// One frame of every preparer still at work on the built scene.
    void PrepareSlice(Request& request);
    void WakeBuilt(Request& request);
    void RaiseProgress(AsyncOperation& operation, float progress);
    void Finish(AsyncOperation& operation, std::string error = {});
    void UnloadAllBut(Scene& kept);

    std::vector<Request> _requests;
    std::size_t _buildStepsPerFrame = 250;
};

}  // namespace Platform
