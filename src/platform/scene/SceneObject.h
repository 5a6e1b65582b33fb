#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Platform {

class Scene;

/// A node of a scene: name, tag, active flag, one Transform, ordered children and components.
///
/// A scene owns its root objects; an object owns its children and its components. Objects are
/// created through Scene::CreateObject or SceneObject::CreateChild and destroyed with
/// Engine::Destroy (end of frame) or Engine::DestroyImmediate.
class SceneObject : public Tracked {
public:
    SceneObject(std::string name, Scene& scene);
    ~SceneObject();

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    /// Exact comparison, as tags are designer names ("Coffee", "Detector").
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }

    /// The object's own flag.
    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    /// Active and every ancestor active.
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activation runs Awake/OnEnable for behaviours that become active in the hierarchy;
    /// deactivation runs OnDisable and stops their routines. Ignored on a retired object
    /// (IsRetired), which never comes back into the game.
    void SetActive(bool active);

    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }
    [[nodiscard]] Scene& GetScene() const { return *_scene; }

    [[nodiscard]] SceneObject* Parent() const { return _parent; }
    /// Re-parents under `parent` (null: a root of this object's scene), appended as last child.
    /// Ignored on a retired object, as SetActive and SetSiblingIndex are.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t ChildCount() const { return _children.size(); }
    [[nodiscard]] SceneObject& Child(std::size_t index) const { return *_children.at(index); }
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// True when `ancestor` is this object or one of its ancestors.
    [[nodiscard]] bool IsChildOf(const SceneObject& ancestor) const;

    /// Creates a new child (appended last) and returns it; it is active.
    SceneObject& CreateChild(std::string name);

    /// A direct child by name, or null.
    [[nodiscard]] SceneObject* FindChild(std::string_view name) const;
    /// A descendant by path of names separated by '/', e.g. "Board/Row 2/Cup"; null if absent.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    /// Path of names from the root of the scene, e.g. "Level/Board/Cup".
    [[nodiscard]] std::string Path() const;

    /// Adds a component; on an object active in the hierarchy its Awake (and OnEnable) runs now,
    /// or when the enclosing activation batch ends (content instantiation).
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes Component types");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AddComponent(std::move(component));
        return added;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    [[nodiscard]] std::span<const std::unique_ptr<Component>> Components() const {
        return _components;
    }

    /// The first component of type T (or implementing interface T) on this object, or null.
    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* found = ComponentAs<T>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectOwn(found);
        return found;
    }

    /// The nearest T on this object or one of its ancestors, or null.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    /// The first T on this object or its descendants, depth first.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        T* result = nullptr;
        VisitWhile(includeInactive, [&result](const SceneObject& o) {
            result = o.GetComponent<T>();
            return result == nullptr;
        });
        return result;
    }

    /// Every T on this object and its descendants, depth first in hierarchy order.
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Visit(includeInactive, [&found](const SceneObject& o) { o.CollectOwn(found); });
        return found;
    }

    /// Calls `visit` on this object and every descendant, depth first in hierarchy order.
    /// Without `includeInactive`, inactive objects and everything under them are skipped.
    void Visit(bool includeInactive, const std::function<void(const SceneObject&)>& visit) const;

    /// Destroy was requested; the object still exists until the end of the frame.
    [[nodiscard]] bool IsDestroyPending() const { return _destroyPending; }
    /// Out of the game on its way to destruction over frames (Engine::DestroyOverFrames): still
    /// reachable through references, but no longer in any scene, inactive, and no system's work;
    /// it is neither activated nor moved again, and no delayed call or pause reaches it.
    [[nodiscard]] bool IsRetired() const { return _retired; }

private:
    friend class Engine;
    friend class Scene;

    template <typename T>
    void CollectOwn(std::vector<T*>& into) const {
        for (const auto& component : _components) {
            if (auto* found = ComponentAs<T>(component.get())) {
                into.push_back(found);
            }
        }
    }
    // Stops early when `visit` returns false; returns false if it stopped.
    bool VisitWhile(bool includeInactive,
                    const std::function<bool(const SceneObject&)>& visit) const;

    std::unique_ptr<SceneObject> DetachFromParent();
    void AssignScene(Scene& scene);
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();
    void ActivateHierarchy();
    void DeactivateHierarchy();
    // Brings the kept ActiveInHierarchy() of this subtree in line after its own flag or its
    // parent changed.
    void RefreshActiveInHierarchy();

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _retired = false;
    Scene* _scene;
    SceneObject* _parent = nullptr;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

template <typename T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Platform
