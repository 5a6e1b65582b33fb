#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/Ref.h"

namespace Platform {

class Behaviour;
class SceneObject;
class Transform;

/// Something attached to a scene object. The object owns its components and destroys them with
/// itself. Engine parts (colliders, renderers, agents) and game behaviours alike derive from
/// Behaviour; a plain Component has no lifecycle.
class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component() = default;

    /// The object this component is attached to. Valid from AddComponent on.
    [[nodiscard]] SceneObject& Object() const { return *_object; }
    /// False for a component made but not added to an object yet (a factory's default).
    [[nodiscard]] bool IsAttached() const { return _object != nullptr; }
    [[nodiscard]] Transform& GetTransform() const;

    /// The readable type name used in logs and content errors ("Brewline::Coffee").
    [[nodiscard]] virtual std::string TypeName() const;
    /// This component as a Behaviour, or null: what a dynamic_cast answers, without its cost on
    /// the walks over a whole level (its build, activation and destruction).
    [[nodiscard]] virtual Behaviour* AsBehaviour() { return nullptr; }

    template <typename T>
    [[nodiscard]] T* GetComponent() const;
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const;
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    friend class SceneObject;
    SceneObject* _object = nullptr;
};

/// `component` as a T, or null, as dynamic_cast answers. A final T has no subclasses, so its
/// exact type is the only match and a comparison of type ids answers: a walk over a level meets
/// mostly components of other types, and a dynamic_cast that fails walks the classes' hierarchy.
template <typename T>
[[nodiscard]] const T* ComponentAs(const Component* component) {
    if constexpr (std::is_final_v<std::remove_cv_t<T>>) {
        return component && typeid(*component) == typeid(T) ? static_cast<const T*>(component)
                                                            : nullptr;
    } else {
        return dynamic_cast<const T*>(component);
    }
}
template <typename T>
[[nodiscard]] T* ComponentAs(Component* component) {
    return const_cast<T*>(ComponentAs<T>(static_cast<const Component*>(component)));
}

}  // namespace Platform
