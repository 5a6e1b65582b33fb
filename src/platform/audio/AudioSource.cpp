/*
 * Keeps the clip, pitch and volume on the component and borrows a mixer voice between OnEnable and
 * OnDisable. Setters store the limited value first and forward it only while a voice is held, so
 * settings made while disabled are passed along by the next Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

AudioSystem& Mixer() {
    return Engine::Get().GetSystem<AudioSystem>();
}

}  // namespace

void AudioSource::SetPitch(float pitch) {
    _pitch = std::max(pitch, 0.01f);
    if (_voice) {
        Mixer().SetPitch(*_voice, _pitch);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice) {
        Mixer().SetVolume(*_voice, _volume);
    }
}

void AudioSource::Play() {
    if (!_voice) {
        Log::Warning("AudioSource on \"" + Object().Name() +
                     "\" cannot play while disabled or inactive; enable it first");
        return;
    }
    Mixer().Play(*_voice, _clip, _pitch, _volume);
}

void AudioSource::Stop() {
    if (_voice) {
        Mixer().Stop(*_voice);
    }
}

bool AudioSource::IsPlaying() const {
    return _voice && Mixer().IsPlaying(*_voice);
}

void AudioSource::PlayClipAtPoint(AudioClipPtr clip, const glm::vec3& position, float volume) {
    (void)Mixer().PlayOneShot(std::move(clip), position, volume);
}

void AudioSource::OnEnable() {
    _voice = Mixer().AcquireVoice();
}

void AudioSource::OnDisable() {
    // FindSystem may return null, for which there is no voice to give back; GetSystem here could
    // create a mixer just to release into it.
    if (auto* mixer = Engine::Get().FindSystem<AudioSystem>(); mixer && _voice) {
        mixer->ReleaseVoice(*_voice);
    }
    // The id may be handed to another source after release, so it must not be kept.
    _voice.reset();
}

}  // namespace Platform
