/*
 * Stores a callable behind a fixed-size buffer and a pointer to a table of four operations. The
 * converting constructor picks InPlaceOps when the callable fits the buffer and HeapOps when only
 * a pointer to it is kept there; after that, copying, moving, calling and destroying go through
 * _ops without knowing the callable's type. A null _ops means empty, so _storage may be read only
 * while _ops is set.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

template <typename Signature, std::size_t Capacity = 48>
class SmallFunction;

namespace detail {
template <typename T>
inline constexpr bool kIsStdFunction = false;
template <typename Signature>
inline constexpr bool kIsStdFunction<std::function<Signature>> = true;
}  // namespace detail

/// A callable kept in place, as std::function keeps one, but with room for `Capacity` bytes of
/// captures inside the object: a callback holding a Ref and a pointer or two (a tween's
/// completion) costs no allocation when it is made, copied or called. A larger callable goes
/// to the heap. Made from an empty std::function (or a null function pointer) it is empty too.
template <typename R, typename... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as std::function

    // Excluding SmallFunction itself matters: for a non-const lvalue this template would otherwise
    // beat the copy constructor and wrap the object inside another one. The invocability test
    // keeps unrelated types out of overload resolution.
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                          std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& callable) {  // NOLINT(google-explicit-constructor): as std::function
        // Only these kinds of callable are tested for null. Without the test an empty
        // std::function would be stored as a callable, and operator bool would answer true.
        if constexpr (std::is_pointer_v<D> || detail::kIsStdFunction<D>) {
            if (!callable) {
                return;
            }
        }
        if constexpr (FitsInPlace<D>()) {
            ::new (static_cast<void*>(_storage)) D(std::forward<F>(callable));
            _ops = &InPlaceOps<D>::kOps;
        } else {
            *reinterpret_cast<D**>(_storage) = new D(std::forward<F>(callable));
            _ops = &HeapOps<D>::kOps;
        }
    }

    // If copying the callable throws, the destructor does not run for this unfinished object, so
    // an _ops that is already set is never used.
    SmallFunction(const SmallFunction& other) : _ops(other._ops) {
        if (_ops) {
            _ops->copy(other._storage, _storage);
        }
    }
    // Clearing the source's _ops marks it empty; the move operation has already ended or handed
    // over what its buffer held.
    SmallFunction(SmallFunction&& other) noexcept : _ops(std::exchange(other._ops, nullptr)) {
        if (_ops) {
            _ops->move(other._storage, _storage);
        }
    }
    SmallFunction& operator=(const SmallFunction& other) {
        if (this != &other) {
            // The copy is made before the old callable is touched: if it throws, this object keeps
            // what it had.
            SmallFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        // Without this check a self-move would destroy the callable in Reset before moving it.
        if (this != &other) {
            Reset();
            _ops = std::exchange(other._ops, nullptr);
            if (_ops) {
                _ops->move(other._storage, _storage);
            }
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    // Must not be called while empty, since _ops is then null; test with operator bool first.
    R operator()(Args... args) const { return _ops->call(_storage, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*call)(const unsigned char* storage, Args&&... args);
        void (*copy)(const unsigned char* from, unsigned char* to);
        // Moves into `to` and leaves nothing to destroy in `from`.
        void (*move)(unsigned char* from, unsigned char* to);
        void (*destroy)(unsigned char* storage);
    };

    // A throwing move constructor rules out the buffer because SmallFunction's own moves are
    // noexcept. With the default Capacity a 48-byte callable can stay inside, while a 56-byte one
    // goes to the heap.
    template <typename D>
    static constexpr bool FitsInPlace() {
        return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <typename D>
    struct InPlaceOps {
        // The const is cast away so that the const call operator can run a callable that changes
        // its own captures.
        static D& Get(const unsigned char* storage) {
            return *std::launder(reinterpret_cast<D*>(const_cast<unsigned char*>(storage)));
        }
        static constexpr Ops kOps{
            [](const unsigned char* s, Args&&... args) -> R {
                return Get(s)(std::forward<Args>(args)...);
            },
            [](const unsigned char* from, unsigned char* to) { ::new (to) D(Get(from)); },
            [](unsigned char* from, unsigned char* to) {
                ::new (to) D(std::move(Get(from)));
                Get(from).~D();
            },
            [](unsigned char* s) { Get(s).~D(); }};
    };

    template <typename D>
    struct HeapOps {
        static D*& Get(const unsigned char* storage) {
            return *reinterpret_cast<D**>(const_cast<unsigned char*>(storage));
        }
        // Moving hands over the pointer alone: the callable stays at its address and its move
        // constructor does not run.
        static constexpr Ops kOps{[](const unsigned char* s, Args&&... args) -> R {
                                      return (*Get(s))(std::forward<Args>(args)...);
                                  },
                                  [](const unsigned char* from, unsigned char* to) {
                                      *reinterpret_cast<D**>(to) = new D(*Get(from));
                                  },
                                  [](unsigned char* from, unsigned char* to) {
                                      *reinterpret_cast<D**>(to) =
                                          std::exchange(Get(from), nullptr);
                                  },
                                  [](unsigned char* s) { delete Get(s); }};
    };

    void Reset() {
        if (_ops) {
            // _ops is cleared before the callable is destroyed, so a destructor that reaches back
            // to this object finds it empty.
            std::exchange(_ops, nullptr)->destroy(_storage);
        }
    }

    // Capacity has to cover at least a pointer, which is what HeapOps keeps here.
    alignas(std::max_align_t) unsigned char _storage[Capacity]{};
    const Ops* _ops = nullptr;
};

}  // namespace Platform
