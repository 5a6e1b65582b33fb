#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"

namespace Trellis::Util {

/// The behaviours of a query that implement T, filtered as the walk reaches each one: a
/// behaviour destroyed by an earlier step of the walk, or one that does not implement T, is
/// skipped. Yields T*; never null at the moment it is reached.
template <typename T>
class InterfaceSequence {
public:
    explicit InterfaceSequence(std::vector<Platform::Ref<Platform::Behaviour>> behaviours)
        : _behaviours(std::move(behaviours)) {}

    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        Iterator(const std::vector<Platform::Ref<Platform::Behaviour>>* behaviours, std::size_t at)
            : _behaviours(behaviours), _at(at) {
            SkipToMatch();
        }

        T* operator*() const { return dynamic_cast<T*>((*_behaviours)[_at].Get()); }
        Iterator& operator++() {
            ++_at;
            SkipToMatch();
            return *this;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        void SkipToMatch() {
            while (_at < _behaviours->size() && !dynamic_cast<T*>((*_behaviours)[_at].Get())) {
                ++_at;
            }
        }

        const std::vector<Platform::Ref<Platform::Behaviour>>* _behaviours;
        std::size_t _at;
    };

    [[nodiscard]] Iterator begin() const { return Iterator(&_behaviours, 0); }
    [[nodiscard]] Iterator end() const { return Iterator(&_behaviours, _behaviours.size()); }

private:
    std::vector<Platform::Ref<Platform::Behaviour>> _behaviours;
};

class TrellisUtil {
public:
    TrellisUtil() = delete;

    /// Every behaviour of the loaded scenes (persistent scene included) that implements T, in
    /// the engine's query order, as a lazily filtered sequence: the behaviours are taken when
    /// this is called, and each is checked as the walk reaches it (see InterfaceSequence).
    /// `includeInActive` also takes behaviours on inactive objects.
    template <typename T>
    [[nodiscard]] static InterfaceSequence<T> FindInterfacesOfType(bool includeInActive) {
        std::vector<Platform::Ref<Platform::Behaviour>> behaviours;
        for (Platform::Behaviour* behaviour :
             Platform::Engine::Get().FindObjectsOfType<Platform::Behaviour>(includeInActive)) {
            behaviours.emplace_back(behaviour);
        }
        return InterfaceSequence<T>(std::move(behaviours));
    }
};

}  // namespace Trellis::Util
