/*
 * Keeps raw pointers sorted by order and sequence, so places are found by binary search, and
 * postpones changes of length until a running pass ends.
 */
#include "platform/scene/BehaviourList.h"

#include <algorithm>

#include "platform/scene/Behaviour.h"

namespace Platform {

bool BehaviourList::UpdateOrderLess(const Behaviour* x, const Behaviour* y) {
    // The engine gives each registration a new sequence number, so ties in order are settled;
    // neither field may change while the behaviour is listed.
    return x->_order != y->_order ? x->_order < y->_order : x->_sequence < y->_sequence;
}

void BehaviourList::Add(Behaviour& behaviour) {
    if (_passing) {
        _addedDuringPass.push_back(&behaviour);
    } else {
        Insert(behaviour);
    }
}

void BehaviourList::Insert(Behaviour& behaviour) {
    _entries.insert(std::upper_bound(_entries.begin(), _entries.end(), &behaviour, UpdateOrderLess),
                    &behaviour);
}

void BehaviourList::Remove(Behaviour& behaviour) {
    // Binary search while the list is sorted and whole; after a removal in a pass it holds nulls.
    const auto at = _needsCompaction ? std::find(_entries.begin(), _entries.end(), &behaviour)
                                     : std::lower_bound(_entries.begin(), _entries.end(),
                                                        &behaviour, UpdateOrderLess);
    if (at != _entries.end() && *at == &behaviour) {
        if (_passing) {
            *at = nullptr;
            _needsCompaction = true;
        } else {
            _entries.erase(at);
        }
        return;
    }
    // It may have been added during this same pass; left here, EndPass would insert a dangling
    // pointer.
    std::erase(_addedDuringPass, &behaviour);
}

void BehaviourList::EndPass() {
    _passing = false;
    if (_needsCompaction) {
        // Nulls go before the inserts, because the comparison dereferences the entries it meets.
        std::erase(_entries, nullptr);
        _needsCompaction = false;
    }
    for (Behaviour* added : _addedDuringPass) {
        Insert(*added);
    }
    _addedDuringPass.clear();
}

}  // namespace Platform
