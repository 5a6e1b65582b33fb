#pragma once

#include <cstddef>

#include "core/IInit.h"
#include "core/Singleton.h"
#include "services/AudioItem.h"
#include "services/AudioItemType.h"

namespace Trellis {

/// The game's short sound effects, played on a small pool of channels: every AudioSource on the
/// manager's own scene object, taken at Init. An effect takes the first idle channel in pool
/// order; when every channel is busy it is dropped (a playing effect is never cut short).
/// Effects whose pitch may vary share one cycle of three pitches, so repeated pops and collects
/// sound like a little tune instead of one click. The pool, the effect map and the cycle are
/// static: one set for the process. Main thread only.
class AudioManager : public Singleton<AudioManager>, public IInit {
public:
    static constexpr std::size_t kItemTypeCount = 7;

    /// Sound on or off; false silences every effect and holds the pitch cycle. Persisted,
    /// default true. The settings panel writes it directly; it applies at the next Play.
    static inline bool AudioEnabled = false;

    // The clip of each effect, designer-set.
    Audio::AudioItem _pop;
    Audio::AudioItem _collect;
    Audio::AudioItem _confetti;
    Audio::AudioItem _levelComplete;
    Audio::AudioItem _levelFail;
    Audio::AudioItem _bomb;
    Audio::AudioItem _bombDefuse;

    /// Takes the pool (the AudioSources on this object, in component order) and maps every
    /// AudioItemType to its item. Before Init there is no pool and every effect is dropped.
    void Init() override;

    /// Plays one effect at `volume` (0..1). `dontModifyPitch` plays it at pitch 1; otherwise
    /// the shared cycle advances and gives 1.0, 1.26, 0.84, 1.0, ... from start-up on.
    /// Nothing happens while AudioEnabled is false. Allocates nothing.
    void Play(Audio::AudioItemType itemType, float volume, bool dontModifyPitch);
};

}  // namespace Trellis
