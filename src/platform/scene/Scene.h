#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

/// A set of root objects: a loaded scene file, a scene built in code, or the engine's
/// persistent scene that survives scene loads.
///
/// Queries walk the roots in order, each depth first in hierarchy order, and an object's
/// components in the order they were added. Without `includeInactive` they skip objects that are
/// not active in the hierarchy (disabled behaviours on active objects are still found).
/// Tracked: hold a Ref<Scene> across frames, since a scene can be unloaded at any frame.
class Scene : public Tracked {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    /// Index in the build list, or -1 for a scene built in code.
    [[nodiscard]] int BuildIndex() const { return _buildIndex; }

    /// Creates a new root object (appended last); it is active.
    SceneObject& CreateObject(std::string name);
    [[nodiscard]] std::span<const std::unique_ptr<SceneObject>> Roots() const { return _roots; }
    /// A root by name, or an object by path from a root ("Level/Board/Cup"); null if absent.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;

    void Visit(bool includeInactive, const std::function<void(const SceneObject&)>& visit) const;

    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        Visit(includeInactive, [&found](const SceneObject& o) {
            for (const auto& component : o.Components()) {
                if (auto* typed = ComponentAs<T>(component.get())) {
                    found.push_back(typed);
                }
            }
        });
        return found;
    }

    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : _roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

private:
    friend class SceneObject;
    friend class Engine;

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace Platform
