/*
 * Points the mixer at whichever listener was enabled last.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace Platform {

void AudioListener::OnEnable() {
    Engine::Get().GetSystem<AudioSystem>().SetListener(this);
}

void AudioListener::OnDisable() {
    // Disabling must neither create a mixer nor unseat a listener enabled later.
    if (auto* system = Engine::Get().FindSystem<AudioSystem>();
        system && system->Listener() == this) {
        system->SetListener(nullptr);
    }
}

}  // namespace Platform
