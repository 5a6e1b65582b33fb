#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

/// An audio channel on a scene object: a clip, a pitch and a volume, played unpositioned
/// (centred, no fall-off). Several on one object make a pool of channels.
///
/// The channel exists while the behaviour is enabled on an active object; disabling it stops
/// the sound. Pitch and volume stay as last set and apply to a playing sound at once.
/// IsPlaying() is true from Play() until the clip has played through at its pitch; with no
/// audio device the same timing is kept on unscaled time.
class AudioSource : public Behaviour {
public:
    [[nodiscard]] const AudioClipPtr& Clip() const { return _clip; }
    /// Takes effect at the next Play().
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    /// A factor on speed and frequency; values below 0.01 are taken as 0.01. Default 1.
    [[nodiscard]] float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    /// 0..1 (clamped). Default 1.
    [[nodiscard]] float Volume() const { return _volume; }
    void SetVolume(float volume);

    /// Plays the clip from its start (restarting it if it plays). Without a clip nothing
    /// plays; on a disabled or inactive source nothing plays and a warning names the object.
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const;

    /// Plays `clip` once at a world position, at `volume` (0..1), on the engine's pool of
    /// one-shot voices; no component is involved and nothing can stop it. Dropped when every
    /// one-shot voice is busy.
    static void PlayClipAtPoint(AudioClipPtr clip, const glm::vec3& position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioClipPtr _clip;
    float _pitch = 1.0f;
    float _volume = 1.0f;
    std::optional<AudioSystem::VoiceId> _voice;  // while enabled
};

}  // namespace Platform
