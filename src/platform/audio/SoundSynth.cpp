/*
 * Renders a recipe into a clip. The mix buffer is sized to the tone that ends last, each tone is
 * added over the others as a filtered oscillator under an envelope, and the sum is scaled to the
 * recipe's peak. Noise is seeded from the name, so the same recipe gives the same noise sequence
 * on each run.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {
namespace {

float Oscillator(Wave wave, double phase, std::uint32_t& noiseState) {
    // Only the fraction of the phase counts. A triangle runs from -1 at 0 through 0 at 0.25 to 1
    // at 0.5, then back down.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * cycle));
        case Wave::Triangle:
            return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
        case Wave::Square:
            return cycle < 0.5 ? 1.0f : -1.0f;
        case Wave::Noise:
            // xorshift32: fast, and the same sequence on every machine
            noiseState ^= noiseState << 13;
            noiseState ^= noiseState >> 17;
            noiseState ^= noiseState << 5;
            return static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

float Envelope(const Tone& tone, double t) {
    // Linear fade-in: with an attack of 0.002, t = 0.001 gives 0.5. A zero attack or release skips
    // its ramp and avoids dividing by zero.
    const double attack = tone.attack > 0.0f ? std::min(1.0, t / tone.attack) : 1.0;
    const double untilEnd = tone.duration - t;
    const double release =
        tone.release > 0.0f ? std::clamp(untilEnd / tone.release, 0.0, 1.0) : 1.0;
    return static_cast<float>(attack * std::exp(-tone.decay * t) * release);
}

void AddTone(const Tone& tone, std::uint32_t seed, int sampleRate, std::vector<float>& mix) {
    const double rate = sampleRate;
    const auto first = static_cast<std::size_t>(tone.start * rate);
    const auto count = static_cast<std::size_t>(tone.duration * rate);
    // Gliding by a constant ratio makes equal times sound like equal intervals: 120 to 72 Hz
    // passes about 93 Hz halfway, not 96. Both frequencies must be above zero.
    const double glide = std::log(static_cast<double>(tone.endHz) / tone.startHz);
    // One-pole low-pass: a lower cutoff gives a smaller step towards each new sample, about 0.063
    // for 500 Hz at 48 kHz. A step of 1 passes the signal unchanged.
    const double smoothing =
        tone.lowPassHz > 0.0f
            ? 1.0 - std::exp(-2.0 * std::numbers::pi * tone.lowPassHz / sampleRate)
            : 1.0;
    double phase = 0.0;
    double filtered = 0.0;
    std::uint32_t noiseState = seed;
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double hz = tone.startHz * std::exp(glide * t / tone.duration);
        filtered += smoothing * (Oscillator(tone.wave, phase, noiseState) - filtered);
        mix[first + i] += tone.amplitude * Envelope(tone, t) * static_cast<float>(filtered);
        // Phase is accumulated rather than computed from t, so the wave stays continuous while its
        // frequency changes.
        phase += hz / sampleRate;
    }
}

std::size_t EndSample(const SoundRecipe& recipe, int sampleRate) {
    float end = 0.0f;
    for (const Tone& tone : recipe.tones) {
        end = std::max(end, tone.start + tone.duration);
    }
    return static_cast<std::size_t>(std::ceil(static_cast<double>(end) * sampleRate));
}

void ScaleToPeak(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent or empty mix has no peak to scale by. Otherwise a loudest sample of 1.4 with a peak
    // of 0.7 halves everything.
    if (loudest > 0.0f) {
        for (float& s : samples) {
            s *= peak / loudest;
        }
    }
}

}  // namespace

AudioClipPtr Synthesise(const SoundRecipe& recipe, int sampleRate) {
    std::vector<float> mix(EndSample(recipe, sampleRate), 0.0f);
    // Seeded by name, so two recipes that differ only in name still sound different.
    std::uint32_t seed = 2166136261u;
    for (char c : recipe.name) {
        // The cast keeps the seed the same whether plain char is signed or not.
        seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    for (const Tone& tone : recipe.tones) {
        AddTone(tone, seed, sampleRate, mix);
        seed = seed * 1664525u + 1013904223u;  // each noise tone its own stream
    }
    ScaleToPeak(mix, recipe.peak);
    return std::make_shared<AudioClip>(recipe.name, std::move(mix), sampleRate);
}

}  // namespace Platform
