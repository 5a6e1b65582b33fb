#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/base/Ref.h"
#include "platform/base/StaticReset.h"
#include "platform/base/TypeName.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Trellis {

/// Instance() was read while no behaviour of the type exists in the loaded scenes.
class MissingSingletonError : public std::logic_error {
public:
    explicit MissingSingletonError(const std::string& typeName);
};

/// Keeps `object` across scene loads: its root (with everything under it) moves to the engine's
/// persistent scene.
void KeepAcrossSceneLoads(Platform::SceneObject& object);

/// Names `object` after the last "::" segment of `typeName` and moves it to the world origin.
void PlaceAsSingleton(Platform::SceneObject& object, std::string_view typeName);

/// The base of every manager: one registered instance per T, reached through Instance().
///
/// T is the registered type: the deriving class itself, or an abstract base of it (the level
/// managers register as LevelManager). A scene object carries at most one component of each
/// singleton type.
///
/// - Instance(): when no live instance is registered (none yet, or it was destroyed), the first
///   active T of the loaded scenes is registered and kept across scene loads. That is how
///   instances are found before their own Awake, from the start-up walk.
/// - Awake registers the behaviour through SetInstance.
/// - SetInstance(b): when another live instance is registered, b's whole scene object is
///   destroyed (at the end of the frame) and the registered one stays; otherwise b is
///   registered and kept across scene loads.
template <typename T>
class Singleton : public Platform::Behaviour {
public:
    /// The registered instance, found by lookup when none is live. Throws MissingSingletonError
    /// naming T when the loaded scenes hold none.
    [[nodiscard]] static T& Instance() {
        if (T* found = TryInstance()) {
            return *found;
        }
        throw MissingSingletonError(Platform::TypeNameOf<T>());
    }

    /// As Instance(), but null when the loaded scenes hold none: for callers to whom the manager
    /// is optional (a screen that works without it).
    [[nodiscard]] static T* TryInstance() {
        if (T* registered = Registered().Get()) {
            return registered;
        }
        T* found = Platform::Engine::Get().FindObjectOfType<T>();
        if (found) {
            Register(*found);
        }
        return found;
    }

    static void SetInstance(T& value) {
        const T* registered = Registered().Get();
        if (registered && registered != &value) {
            Platform::Engine::Get().Destroy(value.Object());
            return;
        }
        Register(value);
    }

    /// Registers itself; a second instance of the type removes its own object.
    void Awake() override { SetInstance(static_cast<T&>(*this)); }

    /// Designer tooling: the object is named after T (the last segment of its qualified name,
    /// "Trellis::AdsManager" gives "AdsManager") and stands at the origin. A subclass with its
    /// own tooling calls this first.
    void OnValidate() override { PlaceAsSingleton(Object(), Platform::TypeNameOf<T>()); }

private:
    static void Register(T& value) {
        Registered() = Platform::Ref<T>(value);
        KeepAcrossSceneLoads(value.Object());
    }

    static Platform::Ref<T>& Registered() {
        static Platform::Ref<T> registered;
        static const Platform::StaticReset reset{
            "Trellis::Singleton<" + Platform::TypeNameOf<T>() + ">", [] { registered = {}; }};
        return registered;
    }
};

}  // namespace Trellis
