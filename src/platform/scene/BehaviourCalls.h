#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

/// Calls `call(Behaviour&)` on every awake behaviour of `object` that is still alive when its
/// turn comes (engine callbacks such as OnTap and OnTriggerEnter, disabled behaviours included).
/// Each call is guarded as Engine::RunGuarded, under the name `what`.
///
/// The behaviours are taken into `buffer` before any is called, so that a handler may add,
/// remove or destroy components. `buffer` is the caller's scratch space, kept to allocate
/// nothing per call; a handler may call again with the same buffer (a tap that taps again): the
/// inner call appends behind the outer one's range and cuts only its own off.
template <typename Call>
void CallAwakeBehaviours(const SceneObject& object, std::vector<Ref<Behaviour>>& buffer,
                         const char* what, const Call& call) {
    const std::size_t first = buffer.size();
    for (const auto& component : object.Components()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour && behaviour->IsAwake()) {
            buffer.emplace_back(*behaviour);
        }
    }
    const std::size_t end = buffer.size();
    for (std::size_t i = first; i < end; ++i) {
        const Ref<Behaviour> target = buffer[i];  // a copy: the buffer may grow meanwhile
        if (Behaviour* behaviour = target.Get()) {
            Engine::Get().RunGuarded(*behaviour, what, [&call, behaviour] { call(*behaviour); });
        }
    }
    buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(first), buffer.end());
}

}  // namespace Platform
