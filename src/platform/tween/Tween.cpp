#include "platform/tween/Tween.h"

#include "platform/scene/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace Platform {
namespace {

// Handles reach the live engine's system; with no engine (or no tween ever started) there is
// nothing to act on.
TweenSystem* LiveSystem() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindSystem<TweenSystem>() : nullptr;
}

}  // namespace

bool Tween::IsActive() const {
    const TweenSystem* system = LiveSystem();
    return system && system->IsActive(*this);
}

void Tween::Kill() const {
    if (TweenSystem* system = LiveSystem()) {
        system->End(*this, TweenSystem::Ending::Kill);
    }
}

void Tween::Complete() const {
    if (TweenSystem* system = LiveSystem()) {
        system->End(*this, TweenSystem::Ending::Complete);
    }
}

}  // namespace Platform
