/*
 * Runs delayed calls and coroutines for behaviours. Run makes one pass: due calls in order of
 * time, then due routines, then Compact. While a pass is on, new calls and routines go to side
 * lists, so the lists being walked do not grow; Compact merges them afterwards. Stopped and
 * cancelled entries stay in their list, marked, until Compact drops them or keeps them as spares.
 */
#include "platform/scene/Scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace Platform {

// `root` owns the outermost frame, whose promise holds the State that Resume and RunRoutines read.
// The lists hold entries by pointer, so a reference to one stays good when a list grows.
struct Scheduler::RoutineEntry {
    RoutineId id;
    Behaviour* owner;
    Routine root;
    int running = 0;  // nested resumes in progress (a routine starting another)
    bool stopRequested = false;
    bool finished = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

RoutineId Scheduler::Start(Behaviour& owner, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    std::unique_ptr<RoutineEntry> entry = TakeSpareEntry();
    entry->id = RoutineId{_nextRoutineId++};
    entry->owner = &owner;
    entry->root = std::move(routine);
    // Resume goes on with `current`, which is empty until set here; initial_suspend has left the
    // frame waiting at its start.
    entry->root.GetHandle().promise().own.current = entry->root.GetHandle();
    RoutineEntry& started = *entry;
    (_inPass ? _startedDuringPass : _routines).push_back(std::move(entry));
    Resume(started);
    return started.id;
}

std::unique_ptr<Scheduler::RoutineEntry> Scheduler::TakeSpareEntry() {
    if (_spareEntries.empty()) {
        return std::make_unique<RoutineEntry>();
    }
    // A spare from Compact still has `finished` set; without the reset below, RunRoutines would
    // skip the new routine.
    std::unique_ptr<RoutineEntry> entry = std::move(_spareEntries.back());
    _spareEntries.pop_back();
    *entry = RoutineEntry{};
    return entry;
}

void Scheduler::Reserve(std::size_t routines) {
    if (_spareEntries.capacity() < routines) {
        for (auto* list : {&_routines, &_startedDuringPass, &_spareEntries}) {
            list->reserve(routines);
        }
        for (auto* list : {&_invokes, &_invokesAddedDuringPass}) {
            list->reserve(routines);
        }
        _dueBuffer.reserve(routines);
    }
    // Entries in use count too: with 3 running, 2 spare and 8 asked for, 3 are added.
    while (_routines.size() + _startedDuringPass.size() + _spareEntries.size() < routines) {
        _spareEntries.push_back(std::make_unique<RoutineEntry>());
    }
}

void Scheduler::Resume(RoutineEntry& entry) {
    Routine::State& state = entry.root.GetHandle().promise().own;
    // Cleared so that a suspension that records no wait does not go by the old one.
    state.wait = {};
    // While this is above zero Finish only marks the entry, because a routine that stops itself
    // must not have its frame destroyed while it runs.
    ++entry.running;
    state.current.resume();
    --entry.running;
    // Taken out first, as Finish destroys the promise that holds it.
    const std::exception_ptr error = std::exchange(state.error, nullptr);
    if (state.done || entry.stopRequested) {
        Finish(entry);  // may free `state`
    }
    if (error) {
        Engine::Get().DisableFaulted(Ref<Behaviour>(*entry.owner), "routine", error);
    }
}

void Scheduler::Finish(RoutineEntry& entry) {
    if (entry.running > 0) {
        entry.stopRequested = true;  // destroyed when its resume returns
        return;
    }
    // Set before the frame goes, so that a local's destructor calling Stop or StopAll finds the
    // entry finished and skips it.
    entry.finished = true;
    entry.root = Routine{};  // destroys the frame and, through it, any awaited child
}

void Scheduler::Stop(RoutineId id) {
    for (auto* list : {&_routines, &_startedDuringPass}) {
        for (auto& entry : *list) {
            if (entry->id == id && !entry->finished) {
                Finish(*entry);
            }
        }
    }
}

void Scheduler::StopAll(const Behaviour& owner) {
    for (auto* list : {&_routines, &_startedDuringPass}) {
        for (auto& entry : *list) {
            if (entry->owner == &owner && !entry->finished) {
                Finish(*entry);
            }
        }
    }
}

int Scheduler::RunningCount(const Behaviour& owner) const {
    int count = 0;
    for (const auto* list : {&_routines, &_startedDuringPass}) {
        for (const auto& entry : *list) {
            count += (entry->owner == &owner && !entry->finished && !entry->stopRequested) ? 1 : 0;
        }
    }
    return count;
}

void Scheduler::Invoke(Behaviour& owner, const InvokeTable::Entry& entry, float delay,
                       float repeatRate) {
    // A negative delay counts as 0. The sequence number settles the order of calls due at the same
    // time.
    InvokeEntry invoke{
        Ref<Behaviour>(owner), &entry, Time::Now() + std::max(0.0f, delay), repeatRate,
        _nextInvokeSequence++, false};
    (_inPass ? _invokesAddedDuringPass : _invokes).push_back(std::move(invoke));
}

void Scheduler::CancelInvoke(const Behaviour& owner, std::string_view name) {
    for (auto* list : {&_invokes, &_invokesAddedDuringPass}) {
        for (InvokeEntry& invoke : *list) {
            if (invoke.owner.Is(&owner) && invoke.entry->name == name) {
                // Marked rather than erased, because RunInvokes may be holding indices and a
                // reference into this list.
                invoke.cancelled = true;
            }
        }
    }
}

void Scheduler::CancelInvokes(const Behaviour& owner) {
    for (auto* list : {&_invokes, &_invokesAddedDuringPass}) {
        for (InvokeEntry& invoke : *list) {
            if (invoke.owner.Is(&owner)) {
                invoke.cancelled = true;
            }
        }
    }
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view name) const {
    for (const auto* list : {&_invokes, &_invokesAddedDuringPass}) {
        for (const InvokeEntry& invoke : *list) {
            if (!invoke.cancelled && invoke.owner.Is(&owner) && invoke.entry->name == name) {
                return true;
            }
        }
    }
    return false;
}

// Routine entries hold a plain pointer to the owner, so this has to come before the behaviour is
// freed.
void Scheduler::Forget(const Behaviour& owner) {
    StopAll(owner);
    CancelInvokes(owner);
}

void Scheduler::Run() {
    _inPass = true;
    RunInvokes();
    RunRoutines();
    _inPass = false;
    Compact();
}

void Scheduler::RunInvokes() {
    const double now = Time::Now();
    _dueBuffer.clear();
    for (std::size_t i = 0; i < _invokes.size(); ++i) {
        if (!_invokes[i].cancelled && _invokes[i].due <= now) {
            _dueBuffer.push_back(i);
        }
    }
    std::sort(_dueBuffer.begin(), _dueBuffer.end(), [this](std::size_t a, std::size_t b) {
        const InvokeEntry& x = _invokes[a];
        const InvokeEntry& y = _invokes[b];
        return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
    });
    for (std::size_t index : _dueBuffer) {
        InvokeEntry& invoke = _invokes[index];
        Behaviour* owner = invoke.owner.Get();
        // Checked again, since an earlier call in this pass may have cancelled this one.
        if (invoke.cancelled || !owner) {
            invoke.cancelled = true;
            continue;
        }
        // The next time is counted from the last due time, not from now: due at 1.0 with rate 0.5,
        // a pass at 1.7 runs it once and sets 1.5, so the next pass runs it again. A single call
        // is marked before it runs, so its entry no longer counts for IsInvoking.
        if (invoke.repeatRate > 0.0f) {
            invoke.due += invoke.repeatRate;
        } else {
            invoke.cancelled = true;
        }
        Engine::Get().RunGuarded(*owner, invoke.entry->name.c_str(),
                                 [owner, &invoke] { invoke.entry->call(*owner); });
    }
}

void Scheduler::RunRoutines() {
    const double now = Time::Now();
    const double unscaledNow = Time::UnscaledNow();
    const std::int64_t frame = Time::FrameCount();
    // Index loop: entries started during the pass go to _startedDuringPass, never here.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineEntry& entry = *_routines[i];
        if (entry.finished || entry.stopRequested) {
            continue;
        }
        const RoutineWait& wait = entry.root.GetHandle().promise().own.wait;
        // A wait of 0 seconds begun in frame 10 has its time reached at once, but is held until
        // frame 11.
        bool due = false;
        switch (wait.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
                due = frame > wait.afterFrame;
                break;
            case RoutineWait::Kind::ScaledUntil:
                due = frame > wait.afterFrame && now >= wait.until;
                break;
            case RoutineWait::Kind::UnscaledUntil:
                due = frame > wait.afterFrame && unscaledNow >= wait.until;
                break;
        }
        if (due) {
            Resume(entry);
        }
    }
}

// Finished entries are kept for the next routines to start.
void Scheduler::Compact() {
    // Kept routines close up in their old order: of A, B, C with B finished, A stays, C moves to
    // slot 1 and the list is cut to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        if (_routines[i]->finished) {
            _spareEntries.push_back(std::move(_routines[i]));
        } else if (kept++ != i) {
            _routines[kept - 1] = std::move(_routines[i]);
        }
    }
    _routines.resize(kept);
    for (auto& entry : _startedDuringPass) {
        (entry->finished ? _spareEntries : _routines).push_back(std::move(entry));
    }
    _startedDuringPass.clear();
    std::erase_if(_invokes, [](const InvokeEntry& invoke) { return invoke.cancelled; });
    // Calls added and cancelled within the same pass are dropped here.
    for (InvokeEntry& invoke : _invokesAddedDuringPass) {
        if (!invoke.cancelled) {
            _invokes.push_back(std::move(invoke));
        }
    }
    _invokesAddedDuringPass.clear();
}

}  // namespace Platform
