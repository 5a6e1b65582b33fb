#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace Platform {

/// Audio clips by asset name, as content refers to them.
///
/// The game's sounds are synthesised from the recipes below when first asked for (a few
/// milliseconds), so no sound file ships: the effects "Pop", "Collect", "Confetti",
/// "LevelComplete", "LevelFail", "Bomb", "BombDefuse", the footsteps "Footstep1" to
/// "Footstep3" and "Landing". Each is under a second, mono, 48 kHz, peaking at 0.8.
class AudioClips {
public:
    /// The clip named `name`, or null. Registered clips come before the built-in ones.
    [[nodiscard]] static AudioClipPtr Find(std::string_view name);
    /// Adds (or replaces) a clip under its own name; StaticReset drops registered clips.
    static void Register(AudioClipPtr clip);

    /// The built-in recipes, in the order listed above.
    [[nodiscard]] static const std::vector<SoundRecipe>& BuiltInRecipes();
};

}  // namespace Platform
