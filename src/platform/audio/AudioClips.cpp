/*
 * Resolves a clip name in two layers: a map of registered clips first, then a bank of synthesised
 * sounds built when a lookup first falls through to it. Registering a clip under a built-in name
 * therefore hides the built-in one.
 */
#include "platform/audio/AudioClips.h"

#include <map>

#include "platform/base/StaticReset.h"

namespace Platform {
namespace {

using Library = std::map<std::string, AudioClipPtr, std::less<>>;

// A soft thud: low-passed noise over a falling sine.
std::vector<Tone> Thud(float duration, float noiseCutoffHz, float fromHz, float toHz, float decay) {
    // Footstep 1 gets 0.1 s of noise low-passed at 500 Hz over a 0.08 s sine gliding from 120 to
    // 72 Hz.
    return {{.duration = duration,
             .wave = Wave::Noise,
             .amplitude = 1.0f,
             .attack = 0.002f,
             .decay = decay,
             .lowPassHz = noiseCutoffHz},
            {.duration = duration * 0.8f,
             .startHz = fromHz,
             .endHz = toHz,
             .amplitude = 0.6f,
             .attack = 0.002f,
             .decay = decay}};
}

// Three takes of one step: the same shape on a different floorboard.
SoundRecipe Footstep(int number, float cutoffHz, float thumpHz) {
    return {"Footstep" + std::to_string(number), Thud(0.1f, cutoffHz, thumpHz, thumpHz * 0.6f, 35),
            0.7f};
}

SoundRecipe Landing() {
    return {"Landing", Thud(0.24f, 420, 85, 45, 13)};
}

Library& Registered() {
    static Library library;
    return library;
}

// Clears registered clips only; the built-in bank stays, so hidden built-in names show through
// again.
const StaticReset resetClips{"Platform::AudioClips", [] { Registered().clear(); }};

}  // namespace

const SoundBank& AudioClips::BuiltIns() {
    static const SoundBank bank(
        {Footstep(1, 500, 120), Footstep(2, 650, 170), Footstep(3, 800, 145), Landing()});
    return bank;
}

AudioClipPtr AudioClips::Find(std::string_view name) {
    const Library& registered = Registered();
    if (const auto found = registered.find(name); found != registered.end()) {
        return found->second;
    }
    return BuiltIns().Find(name);
}

void AudioClips::Register(AudioClipPtr clip) {
    // Copied before the pointer is moved into the map. The clip must not be null.
    std::string name = clip->Name();
    Registered().insert_or_assign(std::move(name), std::move(clip));
}

}  // namespace Platform
