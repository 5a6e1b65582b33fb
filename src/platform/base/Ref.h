#pragma once

#include <memory>

namespace Platform {

/// Base of everything a Ref can point at: carries a token that dies with the object.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

protected:
    ~Tracked() = default;

private:
    template <typename T>
    friend class Ref;
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

/// A non-owning handle that knows when its target is gone.
///
/// Routines, delayed calls, tweens and callbacks that outlive a frame hold a Ref instead of a
/// raw pointer and end quietly when Get() answers null. Copying and checking allocate nothing.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target)  // NOLINT(google-explicit-constructor): a Ref stands in for a pointer
        : _target(target) {
        if (target) {
            _lifetime = static_cast<const Tracked*>(target)->_lifetime;
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)

    /// The target, or null once it was destroyed (or if the Ref is empty).
    [[nodiscard]] T* Get() const { return _lifetime.expired() ? nullptr : _target; }
    [[nodiscard]] bool IsAlive() const { return !_lifetime.expired(); }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }

    /// True when both name the same target (even if it is gone).
    [[nodiscard]] bool Is(const T* other) const { return _target == other; }

private:
    T* _target = nullptr;
    std::weak_ptr<const int> _lifetime;
};

}  // namespace Platform
