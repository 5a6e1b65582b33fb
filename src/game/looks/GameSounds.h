#pragma once

#include "platform/audio/SoundBank.h"

/// The game's sound effects, synthesised when first asked for: "Pop", "Collect", "Confetti",
/// "LevelComplete", "LevelFail", "Bomb" and "BombDefuse", in the order of the audio manager's
/// items (Trellis::Audio::AudioItemType), then "Denied" (a tap on a cup with every holder slot
/// taken) and "Click" (a button). Each is under a second, mono, 48 kHz, peaking at 0.8
/// or 0.85. Content names them once RegisterGameLooks has added them to the "audio clip" kind.
namespace Brewline::GameSounds {

[[nodiscard]] const Platform::SoundBank& Bank();

}  // namespace Brewline::GameSounds
