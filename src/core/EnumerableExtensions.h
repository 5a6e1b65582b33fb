#pragma once

#include <utility>

namespace Trellis::Extension {

class EnumerableExtensions {
public:
    EnumerableExtensions() = delete;

    /// Calls `action` on each element, in the sequence's order. An exception thrown by the
    /// action ends the walk and propagates; the sequence's iterator is released either way.
    template <typename Sequence, typename Action>
    static void ForEach(Sequence&& sequence, Action&& action) {
        for (auto&& element : sequence) {
            action(std::forward<decltype(element)>(element));
        }
    }
};

}  // namespace Trellis::Extension
