/*
 * Loads and unloads scenes, either at once or as queued requests that advance one step per frame.
 * RunPhase works only on the front request and removes it when it ends. A load's position is held
 * in its Request: without a build it is reading, with a build but not prepared it is building or
 * preparing, and after that it wakes. Exceptions derived from std::exception thrown on the way end
 * the load as a failed operation. Progress and results reach the caller through the shared
 * AsyncOperation.
 */
#include "platform/content/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/BackgroundTask.h"
#include "platform/base/Log.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ScenePreparer.h"
#include "platform/content/Template.h"
#include "platform/content/detail/SceneBuild.h"

namespace Platform {
namespace {

// The only phase asked for, which is why RunPhase ignores its argument.
constexpr FramePhase kPhases[] = {FramePhase::SceneLoading};

std::string SceneLabel(int buildIndex) {
    return "scene at build index " + std::to_string(buildIndex);
}

}  // namespace

// AsyncOperation ----------------------------------------------------------------------------------

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    // The event is raised only once, so a callback subscribed after success would never run; it is
    // called here instead.
    if (Succeeded()) {
        callback(*this);
        return;
    }
    (void)completed.Subscribe(std::move(callback));
}

// SceneManager ------------------------------------------------------------------------------------

SceneManager::Request::Request(std::shared_ptr<AsyncOperation> asked, int index,
                               LoadSceneMode loadMode)
    : operation(std::move(asked)), buildIndex(index), mode(loadMode) {}
// Defined here because moving or destroying a Request needs the full types behind its unique_ptr
// members, which the header only declares.
SceneManager::Request::Request(Request&&) noexcept = default;
SceneManager::Request& SceneManager::Request::operator=(Request&&) noexcept = default;
// A read still running is waited for: it uses the library until it ends.
SceneManager::Request::~Request() = default;

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

std::span<const FramePhase> SceneManager::Phases() const {
    return kPhases;
}

ContentLibrary& SceneManager::Library() {
    ContentLibrary* library = ContentLibrary::Current();
    if (!library) {
        throw std::logic_error(
            "no content library: create a Platform::ContentLibrary before loading scenes by build "
            "index");
    }
    return *library;
}

int SceneManager::SceneCountInBuildSettings() const {
    ContentLibrary* library = ContentLibrary::Current();
    return library ? library->SceneCountInBuild() : 0;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& scene : Engine::Get().Scenes()) {
        if (scene->BuildIndex() == buildIndex) {
            return scene.get();
        }
    }
    return nullptr;
}

void SceneManager::UnloadAllBut(Scene& kept) {
    Engine& engine = Engine::Get();
    // Copied first: unloading edits the engine's list.
    std::vector<Scene*> others;
    for (const auto& scene : engine.Scenes()) {
        if (scene.get() != &kept) {
            others.push_back(scene.get());
        }
    }
    // Made active before the others go, so no unload has to choose a new active scene.
    engine.SetActiveScene(kept);
    for (Scene* scene : others) {
        engine.UnloadScene(*scene);
    }
}

Scene& SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    // Loads before unloading anything: if this throws, the scenes already loaded are untouched.
    Scene& loaded = Library().LoadScene(buildIndex);
    if (mode == LoadSceneMode::Single) {
        UnloadAllBut(loaded);
    }
    return loaded;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    // Without a library the count is 0, so every index is refused. A refused operation is returned
    // already done and never enters the queue.
    const int count = ContentLibrary::Current() ? SceneCountInBuildSettings() : 0;
    if (buildIndex < 0 || buildIndex >= count) {
        Finish(*operation,
               "no " + SceneLabel(buildIndex) + " (the build has " + std::to_string(count) + ")");
        return operation;
    }
    _requests.emplace_back(operation, buildIndex, mode);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->_scene = &scene;
    // Build index -1 marks an unload for Advance; the mode is not read for one.
    _requests.emplace_back(operation, -1, LoadSceneMode::Additive);
    return operation;
}

void SceneManager::RunPhase(FramePhase /*phase*/) {
    // One step of the oldest request per frame; a callback may add requests, which wait.
    if (_requests.empty()) {
        return;
    }
    if (Advance(_requests.front())) {
        // Taken out and erased before the event is raised, so a callback sees a queue without the
        // ended request. This reference also keeps the operation alive if the caller has dropped
        // its own.
        const std::shared_ptr<AsyncOperation> ended = std::move(_requests.front().operation);
        _requests.erase(_requests.begin());
        if (ended->Succeeded()) {
            ended->completed.Raise(*ended);
        }
    }
}

bool SceneManager::Advance(Request& request) {
    if (request.buildIndex >= 0) {
        return AdvanceLoad(request);
    }
    AsyncOperation& operation = *request.operation;
    Scene* scene = operation._scene.Get();
    // Cleared before the unload, so TargetScene is already null while the scene is being taken
    // down.
    operation._scene = {};
    if (!scene) {
        Finish(operation, "the scene to unload is no longer loaded");
        return true;
    }
    Engine::Get().UnloadScene(*scene);
    Finish(operation);
    return true;
}

bool SceneManager::AdvanceLoad(Request& request) {
    AsyncOperation& operation = *request.operation;
    try {
        if (!request.build) {
            // The read is null here only on the first step. TakeRead empties it too, but then
            // either sets the build or throws, which ends the request.
            if (!request.read) {
                StartRead(request);
            }
            TakeRead(request);
            return false;
        }
        // Other code may unload the scene between frames. SceneBuild would then stop advancing
        // without ever finishing, and the request would block the queue for good.
        if (!request.scene.Get()) {
            throw std::runtime_error("the scene was unloaded while it was being built");
        }
        if (!request.prepared) {
            // The wake gets a frame of its own: it is the heaviest step.
            BuildOrPrepare(request);
            return false;
        }
        WakeBuilt(request);
        Finish(operation);
    } catch (const std::exception& fault) {
        // Null when the failure came before TakeRead created the scene; otherwise the half-built
        // scene is removed here.
        if (Scene* partial = request.scene.Get()) {
            Engine::Get().UnloadScene(*partial);
        }
        Finish(operation,
               "cannot load the " + SceneLabel(request.buildIndex) + ": " + fault.what());
    }
    return true;
}

void SceneManager::StartRead(Request& request) {
    // Throws if the library was closed while the request waited in the queue; AdvanceLoad turns
    // that into a failed operation.
    ContentLibrary& library = Library();
    const std::string file = library.BuildScenes()[static_cast<std::size_t>(request.buildIndex)];
    request.library = &library;
    request.read = library.LoadFileInBackground(file);
}

void SceneManager::TakeRead(Request& request) {
    // Not ready only means another try next frame; the main thread does not wait here.
    if (!request.read->IsReady()) {
        return;
    }
    const std::unique_ptr<FileRead> read = std::move(request.read);
    std::shared_ptr<const Template> source = read->Take();
    // The read spans frames, so the current library may have been closed or replaced since
    // StartRead noted it.
    if (ContentLibrary::Current() != request.library) {
        throw std::runtime_error("the content library it was read with was closed");
    }
    // The scene is named after the file without folder or extension: scenes/Harbour.json gives
    // Harbour.
    Scene& scene = Engine::Get().CreateScene(std::filesystem::path(source->File()).stem().string(),
                                             request.buildIndex);
    request.scene = &scene;
    request.build = std::make_unique<SceneBuild>(std::move(source), scene);
    RaiseProgress(*request.operation, kReadShare);
}

void SceneManager::BuildOrPrepare(Request& request) {
    if (!request.built) {
        request.built = request.build->Advance(_buildStepsPerFrame);
        // Maps the build's fraction onto the range from kReadShare to kBuiltAt: half built gives
        // 0.3 + 0.5 * 0.5 = 0.55.
        RaiseProgress(*request.operation,
                      kReadShare + (kBuiltAt - kReadShare) * request.build->Fraction());
        if (!request.built) {
            return;
        }
        // Found now, not at the request: a system may be created while the file is read.
        for (ScenePreparer* preparer : Engine::Get().SystemsImplementing<ScenePreparer>()) {
            preparer->BeginPreparing(*request.scene.Get());
            request.preparations.push_back({preparer});
        }
    }
    // Begun in the build's last frame: preparers with nothing to do cost the load no frame.
    PrepareSlice(request);
}

void SceneManager::PrepareSlice(Request& request) {
    float share = 0.0f;
    // Starts true, so a load without preparers counts as prepared at once.
    request.prepared = true;
    for (Preparation& preparation : request.preparations) {
        // The short circuit keeps a preparer that has finished from being called again.
        preparation.done = preparation.done || preparation.preparer->ContinuePreparing();
        share += preparation.done ? 1.0f : preparation.preparer->PreparedFraction();
        request.prepared = request.prepared && preparation.done;
    }
    if (!request.preparations.empty()) {
        share /= static_cast<float>(request.preparations.size());
    }
    // With one preparer done and another at 0.5, the share is 1.5 / 2 = 0.75 and the progress 0.8
    // + 0.15 * 0.75 = 0.9125.
    RaiseProgress(*request.operation,
                  kBuiltAt + (kWokenAt - kBuiltAt) * (request.prepared ? 1.0f : share));
}

void SceneManager::WakeBuilt(Request& request) {
    Scene& scene = *request.scene.Get();
    // Wakes before the other scenes are unloaded, so in Single mode Awake and OnEnable run while
    // the old scenes are still loaded. The operation gets its scene only afterwards, so
    // TargetScene is null during the wake.
    request.build->Wake();
    if (request.mode == LoadSceneMode::Single) {
        UnloadAllBut(scene);
    }
    request.operation->_scene = &scene;
}

void SceneManager::RaiseProgress(AsyncOperation& operation, float progress) {
    // Keeps the higher value, so progress cannot fall.
    operation._progress = std::max(operation._progress, progress);
}

void SceneManager::Finish(AsyncOperation& operation, std::string error) {
    operation._done = true;
    operation._error = std::move(error);
    // An empty error is what marks success, so each failure must pass a message. A failed
    // operation keeps the progress it had reached.
    if (operation._error.empty()) {
        operation._progress = 1.0f;
    } else {
        Log::Error(operation._error);
    }
}

}  // namespace Platform
