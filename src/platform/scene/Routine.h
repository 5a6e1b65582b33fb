#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/base/BlockPool.h"

namespace Platform {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledUntil, UnscaledUntil };
    Kind kind = Kind::None;
    double until = 0.0;           // for the timed kinds: Time::Now() / UnscaledNow() to reach
    std::int64_t afterFrame = 0;  // for NextFrame: resume in a later frame than this
};

/// A timed routine: a C++20 coroutine started on a behaviour with StartCoroutine.
///
///     Platform::Routine Blink() {
///         co_await Platform::WaitForSeconds{0.5f};
///         ...
///         co_await Other();  // runs another routine to its end, then goes on
///     }
///
/// A routine runs synchronously up to its first wait when started. It ends when its body
/// returns, or is stopped (its frame destroyed, locals released) when its behaviour's object is
/// deactivated or destroyed, or by StopCoroutine. An exception escaping a routine is logged and
/// ends that routine only.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    /// Shared by a routine and the routines it awaits: the one the scheduler resumes.
    struct State {
        std::coroutine_handle<> current;
        RoutineWait wait;
        bool done = false;
        /// What the routine (or a child it awaited) threw; its owner hears of it.
        std::exception_ptr error;
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        State own;
        State* state = &own;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block pool: routines start and end all through play.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            BlockPool::Release(frame, size);
        }
    };

    /// `co_await child` runs the child routine inside this one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    [[nodiscard]] bool IsValid() const { return static_cast<bool>(_handle); }
    [[nodiscard]] Handle GetHandle() const { return _handle; }
    /// Gives up ownership of the coroutine frame.
    Handle Release() { return std::exchange(_handle, {}); }

    /// Awaiting a routine takes it over: the child's frame lives until the parent resumes.
    ChildAwaiter operator co_await() && { return ChildAwaiter{_handle}; }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

/// Waits this many seconds of scaled time (holds while TimeScale is 0). Zero or less waits one
/// frame, as every wait does at least.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of unscaled time (runs while TimeScale is 0).
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace Platform
