#include "platform/content/SceneManager.h"

#include "platform/base/Log.h"
#include "platform/content/ContentLibrary.h"

namespace Platform {
namespace {

constexpr FramePhase kPhases[] = {FramePhase::SceneLoading};
constexpr float kFileReadProgress = 0.5f;

std::string SceneLabel(int buildIndex) {
    return "scene at build index " + std::to_string(buildIndex);
}

}  // namespace

// AsyncOperation ----------------------------------------------------------------------------------

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (Succeeded()) {
        callback(*this);
        return;
    }
    (void)completed.Subscribe(std::move(callback));
}

// SceneManager ------------------------------------------------------------------------------------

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
    engine.SetActiveScene(kept);
    for (Scene* scene : others) {
        engine.UnloadScene(*scene);
    }
}

Scene& SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Scene& loaded = Library().LoadScene(buildIndex);
    if (mode == LoadSceneMode::Single) {
        UnloadAllBut(loaded);
    }
    return loaded;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    const int count = ContentLibrary::Current() ? SceneCountInBuildSettings() : 0;
    if (buildIndex < 0 || buildIndex >= count) {
        Finish(*operation,
               "no " + SceneLabel(buildIndex) + " (the build has " + std::to_string(count) + ")");
        return operation;
    }
    _requests.push_back(Request{operation, buildIndex, mode});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->_scene = &scene;
    _requests.push_back(Request{operation});
    return operation;
}

void SceneManager::RunPhase(FramePhase /*phase*/) {
    // One step of the oldest request per frame; a callback may add requests, which wait.
    if (_requests.empty()) {
        return;
    }
    if (Advance(_requests.front())) {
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
        ContentLibrary& library = Library();
        if (!request.fileRead) {
            (void)library.LoadFile(
                library.BuildScenes()[static_cast<std::size_t>(request.buildIndex)]);
            request.fileRead = true;
            operation._progress = kFileReadProgress;
            return false;
        }
        operation._scene = &LoadScene(request.buildIndex, request.mode);
        Finish(operation);
    } catch (const std::exception& fault) {
        Finish(operation,
               "cannot load the " + SceneLabel(request.buildIndex) + ": " + fault.what());
    }
    return true;
}

void SceneManager::Finish(AsyncOperation& operation, std::string error) {
    operation._done = true;
    operation._error = std::move(error);
    if (operation._error.empty()) {
        operation._progress = 1.0f;
    } else {
        Log::Error(operation._error);
    }
}

}  // namespace Platform
