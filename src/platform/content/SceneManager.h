#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace Platform {

class ContentLibrary;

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
/// An asynchronous load reads and checks the scene file in the first frame after the request
/// (progress 0.5), then builds the scene in the next (progress 1, done, `completed` raised).
/// An unload destroys the scene's objects in the first frame after the request. The work
/// happens at the start of the frame (the SceneLoading phase), so behaviours of a scene built
/// there get Start and Update in that same frame. Requests run one after another, in order.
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

    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    void RunPhase(FramePhase phase) override;

private:
    struct Request {
        std::shared_ptr<AsyncOperation> operation;
        int buildIndex = -1;  // a load
        LoadSceneMode mode = LoadSceneMode::Additive;
        bool fileRead = false;  // a load's first step done
    };

    static ContentLibrary& Library();
    /// Runs one step of `request`; true when it has ended.
    bool Advance(Request& request);
    bool AdvanceLoad(Request& request);
    void Finish(AsyncOperation& operation, std::string error = {});
    void UnloadAllBut(Scene& kept);

    std::vector<Request> _requests;
};

}  // namespace Platform
