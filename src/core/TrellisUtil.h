#pragma once

#include <ranges>
#include <utility>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"

namespace Trellis::Util {

class TrellisUtil {
public:
    TrellisUtil() = delete;

    /// Every behaviour of the loaded scenes (persistent scene included) that implements T, in
    /// the engine's query order, as a lazily filtered sequence: the behaviours are taken when
    /// this is called, and each is checked as the walk reaches it, so one destroyed by an
    /// earlier step of the walk is skipped. `includeInActive` also takes behaviours on
    /// inactive objects.
    template <typename T>
    [[nodiscard]] static auto FindInterfacesOfType(bool includeInActive) {
        std::vector<Platform::Ref<Platform::Behaviour>> behaviours;
        for (Platform::Behaviour* behaviour :
             Platform::Engine::Get().FindObjectsOfType<Platform::Behaviour>(includeInActive)) {
            behaviours.emplace_back(behaviour);
        }
        return std::views::all(std::move(behaviours)) |
               std::views::transform([](const Platform::Ref<Platform::Behaviour>& ref) {
                   return dynamic_cast<T*>(ref.Get());
               }) |
               std::views::filter([](T* found) { return found != nullptr; });
    }
};

}  // namespace Trellis::Util
