/*
 * Passes control between nested coroutines and notes what a suspended one waits for. A chain of
 * awaited routines shares the State in the outermost promise: `current` names the frame to resume,
 * and `wait` says when. A child that ends goes straight back to its awaiting parent; when the
 * outermost ends, the State is marked done.
 */
#include "platform/scene/Routine.h"

#include <exception>

#include "platform/time/Time.h"

namespace Platform {
namespace {

void Suspend(Routine::Handle h, RoutineWait wait) {
    Routine::State& state = *h.promise().state;
    state.current = h;
    state.wait = wait;
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        // Back to the awaiting routine, at once and in the same frame.
        promise.state->current = promise.continuation;
        return promise.continuation;
    }
    // Nothing awaits this routine, so it is the outermost: the no-op coroutine hands control back
    // to whoever called resume.
    promise.state->done = true;
    promise.state->current = {};
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // The first exception is kept; a second one does not replace it.
    if (state && !state->error) {
        state->error = std::current_exception();
    }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& childPromise = child.promise();
    // Set before the child runs, or its waits would land in its own State instead of the shared
    // one.
    childPromise.state = parent.promise().state;
    childPromise.continuation = parent;
    childPromise.state->current = child;
    return child;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, {RoutineWait::Kind::ScaledUntil, Time::Now() + seconds, Time::FrameCount()});
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h,
            {RoutineWait::Kind::UnscaledUntil, Time::UnscaledNow() + seconds, Time::FrameCount()});
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, {RoutineWait::Kind::NextFrame, 0.0, Time::FrameCount()});
}

}  // namespace Platform
