#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

namespace Platform {

/// One piece of work run on a thread of its own, whose result the starting thread collects.
///
/// The work must touch nothing that another thread uses while it runs: it gets its inputs by
/// value and hands back its result, and only the thread that started it reads that result (the
/// engine's rule that game state lives on the main thread holds; this only moves pure work
/// off it). An exception thrown by the work is kept and thrown again by Take().
///
///     BackgroundTask<Mesh> bake([geometry] { return Bake(geometry); });
///     ...each frame: if (bake.IsReady()) { Use(bake.Take()); }
///
/// Destroying a task that still runs waits for the work to end. Not copyable or movable: the
/// thread holds the task's address.
template <typename T>
class BackgroundTask {
public:
    /// A task with no work: never ready.
    BackgroundTask() = default;
    /// Starts `work` at once on a new thread.
    explicit BackgroundTask(std::function<T()> work)
        : _work(std::move(work)), _result(_work.get_future()), _thread([this] { _work(); }) {}
    ~BackgroundTask() = default;  // the thread, declared last, joins first
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    /// True once the work has ended and its result has not been taken yet.
    [[nodiscard]] bool IsReady() const {
        return _result.valid() &&
               _result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    /// True from the start until the result is taken.
    [[nodiscard]] bool IsPending() const { return _result.valid(); }
    /// The result, waiting for the work if it still runs. Call once, on a pending task.
    [[nodiscard]] T Take() { return _result.get(); }

private:
    std::packaged_task<T()> _work;
    std::future<T> _result;
    std::jthread _thread;
};

}  // namespace Platform
