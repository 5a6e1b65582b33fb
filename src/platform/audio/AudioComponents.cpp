/*
 * Binds audio names and types to the content registry, with clip lookup left to AudioClips::Find.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"

namespace Platform {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Assets().DeclareKind<const AudioClip>("audio clip", &AudioClips::Find);
    // Values written through these setters are limited: a pitch of 0 becomes 0.01, a volume of 2
    // becomes 1.
    registry.Register<AudioSource>()
        .Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume);
    registry.Register<AudioListener>();
}

}  // namespace Platform
