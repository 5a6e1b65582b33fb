#pragma once

namespace Platform {

class ComponentRegistry;

/// Makes audio visible to content: the asset kind "audio clip" (names resolve through
/// AudioClips::Find, so "Landing" is the synthesised sound), and the components
/// "Platform::AudioSource" (fields "clip", "pitch", "volume") and "Platform::AudioListener".
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace Platform
