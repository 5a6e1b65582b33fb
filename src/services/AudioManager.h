#pragma once

#include "core/Singleton.h"

namespace Trellis {

/// Sound playback. Today it holds the persisted sound switch; the playback arrives with the audio
/// services.
class AudioManager : public Singleton<AudioManager> {
public:
    /// Sound on or off. Persisted, default true.
    static inline bool AudioEnabled = false;
};

}  // namespace Trellis
