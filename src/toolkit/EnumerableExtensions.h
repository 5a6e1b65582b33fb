#pragma once

#include <iterator>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "platform/base/Random.h"
#include "toolkit/ExtensionErrors.h"

namespace Trellis::Extension {

/// Operations on any sequence that a range-for can walk.
class EnumerableExtensions {
public:
    EnumerableExtensions() = delete;

    /// The first element whose run-time type is exactly T (a type derived from T does not
    /// match), as T*. Elements are pointers to a polymorphic base; null elements are passed
    /// over. Throws NoMatchingElementError when none matches.
    template <typename T, typename Sequence>
    [[nodiscard]] static T* FindObjectOfType(const Sequence& enumerable) {
        for (auto* element : enumerable) {
            if (element && typeid(*element) == typeid(T)) {
                return static_cast<T*>(element);
            }
        }
        throw NoMatchingElementError();
    }

    /// An element chosen uniformly at random (Platform::Random). Throws std::out_of_range on
    /// an empty sequence: there is no element 0.
    template <typename Sequence>
    [[nodiscard]] static auto GetRandom(const Sequence& list) {
        const auto count = static_cast<int>(std::distance(std::begin(list), std::end(list)));
        if (count == 0) {
            throw std::out_of_range("GetRandom: the sequence is empty");
        }
        return *std::next(std::begin(list), Platform::Random::Range(0, count));
    }

    /// Calls `action` on each element, in the sequence's order. An exception thrown by the
    /// action ends the walk and propagates; the sequence's iterator is released either way.
    template <typename Sequence, typename Action>
    static void ForEach(Sequence&& enumerable, Action&& action) {
        for (auto&& element : enumerable) {
            action(std::forward<decltype(element)>(element));
        }
    }
};

}  // namespace Trellis::Extension
