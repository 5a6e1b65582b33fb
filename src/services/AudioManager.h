#pragma once

#include "core/Singleton.h"
#include "services/AudioItemType.h"

namespace Trellis {

/// Sound playback. Today it holds the persisted sound switch; the playback arrives with the audio
/// services.
class AudioManager : public Singleton<AudioManager> {
public:
    /// Sound on or off. Persisted, default true.
    static inline bool AudioEnabled = false;

    /// Plays one effect at `volume` (0..1); `dontModifyPitch` keeps the clip's own pitch.
    void Play(Audio::AudioItemType itemType, float volume, bool dontModifyPitch);
};

}  // namespace Trellis
