#pragma once

#include <cstddef>
#include <vector>

namespace Platform {

class Behaviour;

/// Behaviours in update order: ExecutionOrder(), then the order in which they woke.
///
/// A pass may run while entries come and go: one removed during a pass turns null at once (the
/// pass skips it) and is erased when the pass ends, one added during a pass joins when it ends,
/// so a pass sees the entries it began with.
class BehaviourList {
public:
    void Add(Behaviour& behaviour);
    /// Nothing happens for a behaviour not in the list.
    void Remove(Behaviour& behaviour);
    [[nodiscard]] std::size_t Size() const { return _entries.size() + _addedDuringPass.size(); }

    /// Calls `visit(Behaviour&)` on each entry in order. When `keep(Behaviour&)`, asked after
    /// the visit of a behaviour that is still in the list, answers false, it leaves the list.
    template <typename Visit, typename Keep>
    void Pass(const Visit& visit, const Keep& keep) {
        _passing = true;
        // Index loop over a list that only nulls entries during the pass.
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            Behaviour* behaviour = _entries[i];
            if (!behaviour) {
                continue;
            }
            visit(*behaviour);
            // Still there means still alive: destruction removes a behaviour from its lists.
            if (_entries[i] == behaviour && !keep(*behaviour)) {
                _entries[i] = nullptr;
                _needsCompaction = true;
            }
        }
        EndPass();
    }

    /// Every entry in order, then those added during the running pass.
    template <typename Call>
    void ForEach(const Call& call) const {
        for (Behaviour* behaviour : _entries) {
            if (behaviour) {
                call(*behaviour);
            }
        }
        for (Behaviour* behaviour : _addedDuringPass) {
            call(*behaviour);
        }
    }

private:
    static bool UpdateOrderLess(const Behaviour* x, const Behaviour* y);
    void Insert(Behaviour& behaviour);
    void EndPass();

    std::vector<Behaviour*> _entries;
    std::vector<Behaviour*> _addedDuringPass;
    bool _passing = false;
    bool _needsCompaction = false;
};

}  // namespace Platform
