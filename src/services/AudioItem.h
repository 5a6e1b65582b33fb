#pragma once

#include "platform/audio/AudioClip.h"

namespace Platform {
class AudioSource;
}

namespace Trellis::Audio {

/// One sound effect as the designer sets it: its clip (null plays nothing).
struct AudioItem {
    Platform::AudioClipPtr Clip;

    /// Puts Clip on `source` and starts it from the beginning.
    void Play(Platform::AudioSource& source) const;
};

}  // namespace Trellis::Audio
