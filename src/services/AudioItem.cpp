/*
 * Starts a sound effect on a source the caller has already chosen.
 */
#include "services/AudioItem.h"

#include "platform/audio/AudioSource.h"

namespace Trellis::Audio {

void AudioItem::Play(Platform::AudioSource& source) const {
    source.SetClip(Clip);
    source.Play();
}

}  // namespace Trellis::Audio
