#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Testing {

/// The object at `path` (from a root) in any scene the engine holds, the persistent one first
/// (singletons move there); null when none has it.
inline Platform::SceneObject* FindInLoadedScenes(const Platform::Engine& engine,
                                                 std::string_view path) {
    if (Platform::SceneObject* found = engine.PersistentScene().Find(path)) {
        return found;
    }
    for (const auto& scene : engine.Scenes()) {
        if (Platform::SceneObject* found = scene->Find(path)) {
            return found;
        }
    }
    return nullptr;
}

/// The names of the loaded scenes, in load order (the persistent scene is not among them).
inline std::vector<std::string> LoadedSceneNames(const Platform::Engine& engine) {
    std::vector<std::string> names;
    for (const auto& scene : engine.Scenes()) {
        names.push_back(scene->Name());
    }
    return names;
}

}  // namespace Testing
