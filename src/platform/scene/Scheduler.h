#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/InvokeTable.h"
#include "platform/scene/Routine.h"

namespace Platform {

class Behaviour;

/// Names one started routine, for StopCoroutine. A default value names none.
struct RoutineId {
    std::uint64_t value = 0;
    [[nodiscard]] bool IsValid() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

/// Runs the delayed calls and timed routines of every behaviour (one per engine).
///
/// Both are keyed to their owning behaviour and end with it. What is started while the
/// scheduler runs its pass waits for the next pass. A routine stopped while it is running (it
/// deactivated its own object, say) is destroyed as soon as it returns control.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `routine` on `owner`: it runs at once up to its first wait.
    RoutineId Start(Behaviour& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& owner);
    [[nodiscard]] int RunningCount(const Behaviour& owner) const;

    /// Calls `entry` on `owner` after `delay` scaled seconds, then every `repeatRate` seconds if
    /// that is positive.
    void Invoke(Behaviour& owner, const InvokeTable::Entry& entry, float delay, float repeatRate);
    void CancelInvoke(const Behaviour& owner, std::string_view name);
    void CancelInvokes(const Behaviour& owner);
    [[nodiscard]] bool IsInvoking(const Behaviour& owner, std::string_view name) const;

    /// Makes room for `routines` routines and as many delayed calls running at once, so that
    /// starting them later allocates nothing (the engine keeps room for one of each per
    /// behaviour). Not during Run.
    void Reserve(std::size_t routines);

    /// The frame's pass: due delayed calls in due order, then routines whose wait is over.
    void Run();

    /// Everything of `owner` at once (the behaviour is being destroyed).
    void Forget(const Behaviour& owner);

private:
    struct RoutineEntry;
    struct InvokeEntry {
        Ref<Behaviour> owner;
        const InvokeTable::Entry* entry;
        double due;
        float repeatRate;
        std::uint64_t sequence;
        bool cancelled;
    };

    std::unique_ptr<RoutineEntry> TakeSpareEntry();
    void RunInvokes();
    void RunRoutines();
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void Compact();

    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    std::vector<std::unique_ptr<RoutineEntry>> _startedDuringPass;
    std::vector<std::unique_ptr<RoutineEntry>> _spareEntries;
    std::vector<InvokeEntry> _invokes;
    std::vector<InvokeEntry> _invokesAddedDuringPass;
    std::vector<std::size_t> _dueBuffer;
    std::uint64_t _nextRoutineId = 1;
    std::uint64_t _nextInvokeSequence = 1;
    bool _inPass = false;
};

}  // namespace Platform
