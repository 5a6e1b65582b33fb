#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Platform {

/// The waveform of one voice of a recipe. Noise is white noise from a fixed seed (the same
/// recipe always gives the same samples), softened by the tone's low-pass filter.
enum class Wave : std::uint8_t { Sine, Triangle, Square, Noise };

/// One voice of a synthesised sound: a waveform whose frequency glides from `startHz` to
/// `endHz` (exponentially, as the ear hears it) over the tone, shaped by an envelope: a linear
/// attack, an exponential decay and a short release to zero at the end, so nothing clicks.
struct Tone {
    float start = 0.0f;     ///< seconds from the clip's start
    float duration = 0.1f;  ///< seconds
    float startHz = 440.0f;
    float endHz = 440.0f;  ///< equal to startHz for a steady pitch
    Wave wave = Wave::Sine;
    float amplitude = 1.0f;
    float attack = 0.004f;   ///< seconds to full level
    float decay = 0.0f;      ///< level falls as exp(-decay × t), t in seconds; 0 holds
    float release = 0.01f;   ///< seconds of fade at the tone's end
    float lowPassHz = 0.0f;  ///< one-pole low-pass on this tone; 0 leaves it open
};

/// A short sound as a list of tones mixed together and scaled so the loudest sample is `peak`.
struct SoundRecipe {
    std::string name;
    std::vector<Tone> tones;
    float peak = 0.8f;
};

/// Mixes the recipe into a clip that ends with its last tone. Deterministic.
[[nodiscard]] AudioClipPtr Synthesise(const SoundRecipe& recipe, int sampleRate = 48000);

}  // namespace Platform
