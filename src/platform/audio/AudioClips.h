#pragma once

#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"

namespace Platform {

/// Audio clips by asset name, as content refers to them.
///
/// The engine's built-in sounds are synthesised when first asked for, so no sound file ships:
/// the footsteps "Footstep1" to "Footstep3" and "Landing", for a character that walks. Each is
/// under a second, mono, 48 kHz, peaking at 0.7 or 0.8. A game's own sounds are a SoundBank of
/// its own, offered to content's "audio clip" kind with AssetTable::AddResolver.
class AudioClips {
public:
    /// The clip named `name`, or null. Registered clips come before the built-in ones.
    [[nodiscard]] static AudioClipPtr Find(std::string_view name);
    /// Adds (or replaces) a clip under its own name; StaticReset drops registered clips.
    static void Register(AudioClipPtr clip);

    /// The built-in sounds, in the order listed above.
    [[nodiscard]] static const SoundBank& BuiltIns();
};

}  // namespace Platform
