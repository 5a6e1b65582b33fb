/*
 * Describes nine short effects as data and hands them out as one bank. Each effect function
 * returns a recipe, a name plus a list of tones that overlap or follow one another by their start
 * times in seconds. Some are written as one literal, while others append tones to a local recipe,
 * directly or through Bell. Bank calls all of them once, on first use, and keeps the result.
 */
#include "game/looks/GameSounds.h"

#include <utility>
#include <vector>

namespace Brewline::GameSounds {
namespace {

using Platform::SoundRecipe;
using Platform::Tone;
using Platform::Wave;

// Note frequencies of the tunes below.
constexpr float C4 = 261.63f, Eb4 = 311.13f, G4 = 392.00f, B3 = 246.94f;
// Equal-tempered pitches in hertz, so an octave doubles the number: C5 at 523.25 is twice C4 at
// 261.63.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.50f;
constexpr float E6 = 1318.51f, G6 = 1567.98f, B6 = 1975.53f;
constexpr float C7 = 2093.00f, E7 = 2637.02f, G7 = 3135.96f, C8 = 4186.01f;

// A bell-like note: a sine with a quieter octave above, both ringing out.
void Bell(std::vector<Tone>& tones, float start, float hz, float duration, float amplitude,
          float decay) {
    // Tones are appended, so whatever the caller has already put in the list stays. Equal start
    // and end frequencies hold the pitch steady. The designated initialisers here and below must
    // follow the order in which Tone declares its fields, and a field left out keeps its default.
    tones.push_back({.start = start,
                     .duration = duration,
                     .startHz = hz,
                     .endHz = hz,
                     .amplitude = amplitude,
                     .decay = decay});
    // For the first note of Collect, amplitude 0.8 and decay 14 give this overtone 0.24 and 21.
    tones.push_back({.start = start,
                     .duration = duration,
                     .startHz = 2 * hz,
                     .endHz = 2 * hz,
                     .amplitude = amplitude * 0.3f,
                     .decay = decay * 1.5f});
}

// Neither tone sets a start, so both begin together; the noise has no frequencies because it has
// no pitch.
SoundRecipe Pop() {
    // A bubble: a quick upward sine sweep with a tiny click on top.
    return {"Pop",
            {{.duration = 0.09f,
              .startHz = 420,
              .endHz = 1300,
              .amplitude = 1.0f,
              .attack = 0.002f,
              .decay = 30},
             {.duration = 0.015f,
              .wave = Wave::Noise,
              .amplitude = 0.25f,
              .attack = 0.001f,
              .release = 0.005f,
              .lowPassHz = 3000}}};
}

SoundRecipe Collect() {
    SoundRecipe recipe{"Collect", {}};
    Bell(recipe.tones, 0.0f, E6, 0.25f, 0.8f, 14);
    // Enters while the first note still has 0.18 s to run, so the two ring together, a fifth
    // apart.
    Bell(recipe.tones, 0.07f, B6, 0.30f, 0.8f, 12);
    return recipe;
}

SoundRecipe Confetti() {
    // A papery burst, then sparkles climbing a C major chord.
    SoundRecipe recipe{"Confetti",
                       {{.duration = 0.3f,
                         .wave = Wave::Noise,
                         .amplitude = 0.5f,
                         .attack = 0.003f,
                         .decay = 12,
                         .lowPassHz = 7000}}};
    // The sparkles start at 0.05, 0.13, 0.21 and 0.29 s, so the last one runs to 0.47 s, past the
    // end of the 0.3 s burst.
    float start = 0.05f;
    for (float hz : {C7, E7, G7, C8}) {
        recipe.tones.push_back({.start = start,
                                .duration = 0.18f,
                                .startHz = hz,
                                .endHz = hz,
                                .amplitude = 0.35f,
                                .decay = 22});
        // Shorter than a sparkle's 0.18 s, so neighbours overlap by 0.1 s.
        start += 0.08f;
    }
    return recipe;
}

SoundRecipe LevelComplete() {
    // A rising major arpeggio, the last note held.
    SoundRecipe recipe{"LevelComplete", {}};
    float start = 0.0f;
    for (float hz : {C5, E5, G5}) {
        recipe.tones.push_back({.start = start,
                                .duration = 0.2f,
                                .startHz = hz,
                                .endHz = hz,
                                .wave = Wave::Triangle,
                                .amplitude = 0.7f,
                                .decay = 5});
        // Also runs after the third note, leaving start at 0.36 s for the held note and its bell.
        // That note then ends at 0.78 s, so a longer step or an extra note eats into the header's
        // limit of one second.
        start += 0.12f;
    }
    recipe.tones.push_back({.start = start,
                            .duration = 0.42f,
                            .startHz = C6,
                            .endHz = C6,
                            .wave = Wave::Triangle,
                            .amplitude = 0.8f,
                            .decay = 4,
                            .release = 0.1f});
    // Same pitch, start and length as the held note, which adds a soft shimmer with an octave at
    // amplitude 0.075.
    Bell(recipe.tones, start, C6, 0.42f, 0.25f, 6);
    return recipe;
}

// Each note starts 0.02 s before the previous one ends, which leaves no gap in the line. The sag
// is the last tone sliding from C4 down to B3, ending at 0.81 s.
SoundRecipe LevelFail() {
    // A falling minor line that sags at the end.
    return {"LevelFail",
            {{.duration = 0.2f,
              .startHz = G4,
              .endHz = G4,
              .wave = Wave::Triangle,
              .amplitude = 0.7f,
              .decay = 4},
             {.start = 0.18f,
              .duration = 0.2f,
              .startHz = Eb4,
              .endHz = Eb4,
              .wave = Wave::Triangle,
              .amplitude = 0.7f,
              .decay = 4},
             {.start = 0.36f,
              .duration = 0.45f,
              .startHz = C4,
              .endHz = B3,
              .wave = Wave::Triangle,
              .amplitude = 0.8f,
              .decay = 3,
              .release = 0.12f}}};
}

// The closing 0.85 fills the recipe's third field, which the other effects leave at its default.
SoundRecipe Bomb() {
    // A rumbling blast: dark noise over a sinking boom.
    return {"Bomb",
            {{.duration = 0.65f,
              .wave = Wave::Noise,
              .amplitude = 1.0f,
              .attack = 0.002f,
              .decay = 6,
              .release = 0.1f,
              .lowPassHz = 900},
             {.duration = 0.5f,
              .startHz = 90,
              .endHz = 40,
              .amplitude = 0.9f,
              .attack = 0.002f,
              .decay = 5,
              .release = 0.08f}},
            0.85f};
}

SoundRecipe BombDefuse() {
    // A short upward whoosh resolving into a clear ding.
    SoundRecipe recipe{"BombDefuse",
                       {{.duration = 0.15f,
                         .startHz = 300,
                         .endHz = 1200,
                         .amplitude = 0.35f,
                         .attack = 0.03f,
                         .decay = 4}}};
    // Starts 0.01 s before the sweep ends, so the ding grows out of it without a pause.
    Bell(recipe.tones, 0.14f, G6, 0.32f, 0.8f, 10);
    return recipe;
}

SoundRecipe Denied() {
    // Two short low buzzes stepping down: "no room".
    SoundRecipe recipe{"Denied", {}};
    // Both pairs must deduce to the same type for the braced list to compile, hence the f on every
    // number. The second buzz starts 0.02 s after the first ends, which keeps them apart as two.
    for (const auto& [start, hz] : {std::pair{0.0f, 220.0f}, std::pair{0.11f, 165.0f}}) {
        recipe.tones.push_back({.start = start,
                                .duration = 0.09f,
                                .startHz = hz,
                                .endHz = hz * 0.97f,
                                .wave = Wave::Square,
                                .amplitude = 0.6f,
                                .attack = 0.004f,
                                .release = 0.02f,
                                .lowPassHz = 1400});
    }
    return recipe;
}

// Built like Pop, a swept tone with a noise tick on top, but falling in pitch and shorter.
SoundRecipe Click() {
    // A short wooden tick for buttons.
    return {"Click",
            {{.duration = 0.06f,
              .startHz = 1800,
              .endHz = 1200,
              .amplitude = 1.0f,
              .attack = 0.001f,
              .decay = 80,
              .release = 0.01f},
             {.duration = 0.01f,
              .wave = Wave::Noise,
              .amplitude = 0.3f,
              .attack = 0.001f,
              .release = 0.004f,
              .lowPassHz = 5000}}};
}

}  // namespace

const Platform::SoundBank& Bank() {
    // A local static is initialised once even if several threads call at the same time, and the
    // returned reference stays valid until the program shuts down. Keep the first seven in this
    // order, which the header ties to the audio manager's items, and add new effects after them.
    static const Platform::SoundBank bank({Pop(), Collect(), Confetti(), LevelComplete(),
                                           LevelFail(), Bomb(), BombDefuse(), Denied(), Click()});
    return bank;
}

}  // namespace Brewline::GameSounds
