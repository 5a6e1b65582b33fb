/*
 * Plays clips on voices, each backed by an OpenAL source or, without a device, by a playhead that
 * only keeps time. The constructor opens the chosen output and then makes the one-shot voices;
 * AudioSource channels are added later and recycled through a free list. Play uploads a clip's
 * samples the first time a device voice needs them and reuses that buffer afterwards. In each
 * frame one phase advances the silent voices and another hands the listener's pose to OpenAL.
 */
#include "platform/audio/AudioSystem.h"

// Must come before the AL headers: it makes alext.h declare the loopback functions that are called
// directly below.
#define AL_ALEXT_PROTOTYPES 1
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// Read only when an AudioSystem is constructed, so a later change leaves an existing system as it
// is.
struct OutputChoice {
    AudioOutput output = AudioOutput::Silent;
    std::string deviceName;
};

OutputChoice& Choice() {
    static OutputChoice choice;
    return choice;
}

const StaticReset resetAudioOutput{"Platform::AudioSystem", [] { Choice() = OutputChoice{}; }};

// OpenAL is right-handed with -Z forward; the engine's world has +Z forward.
glm::vec3 ToOpenAl(const glm::vec3& world) {
    // Flipping one axis changes handedness: (1, 2, 3) becomes (1, 2, -3). Directions need the same
    // flip as positions.
    return {world.x, world.y, -world.z};
}

float ValidPitch(float pitch) {
    return std::max(pitch, 0.01f);
}
float ValidVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

constexpr FramePhase kPhases[] = {FramePhase::AudioClock, FramePhase::AudioListener};

}  // namespace

struct AudioSystem::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<std::uint64_t, ALuint> buffers;

    // Teardown runs in reverse of Open. Buffers are deleted while the context is still current,
    // the context is released before it is destroyed, and the device closes last. The null checks
    // cover an Open that stopped halfway.
    ~Device() {
        for (const auto& [id, buffer] : buffers) {
            alDeleteBuffers(1, &buffer);
        }
        alcMakeContextCurrent(nullptr);
        if (context) {
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
    }

    // Null, with the reason logged, when no context comes up.
    static std::unique_ptr<Device> Open(const OutputChoice& choice) {
        // Owned from the start, so an early return below closes whatever was already opened.
        auto opened = std::make_unique<Device>();
        // A null name asks OpenAL for the default device.
        const char* name = choice.deviceName.empty() ? nullptr : choice.deviceName.c_str();
        const bool loopback = choice.output == AudioOutput::Loopback;
        opened->device = loopback ? alcLoopbackOpenDeviceSOFT(name) : alcOpenDevice(name);
        if (!opened->device) {
            Log::Info(std::string("no audio device") +
                      (name ? std::string(" \"") + name + "\"" : "") +
                      " could be opened; sound is off, channels keep their timing");
            return nullptr;
        }
        // Key and value pairs ended by a zero. One float channel lets RenderLoopback write
        // straight into the caller's span.
        const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                             ALC_MONO_SOFT,
                                             ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT,
                                             ALC_FREQUENCY,
                                             kLoopbackRate,
                                             0};
        opened->context = alcCreateContext(opened->device, loopback ? loopbackAttributes : nullptr);
        if (!opened->context || !alcMakeContextCurrent(opened->context)) {
            Log::Warning("the audio device refused a context; sound is off");
            return nullptr;
        }
        // The model belongs to the current context, so it is set after that context is made
        // current. With OpenAL's default reference distance of 1, a sound 4 units away plays at a
        // quarter of its gain.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        return opened;
    }
};

void AudioSystem::SetOutput(AudioOutput output, std::string deviceName) {
    Choice() = OutputChoice{output, std::move(deviceName)};
}

AudioSystem::AudioSystem() {
    if (Choice().output != AudioOutput::Silent) {
        _device = Device::Open(Choice());
    }
    // Records what was really opened, so a failed open reads as Silent.
    _output = _device ? Choice().output : AudioOutput::Silent;
    // Has to follow the device, since NewVoice creates a source only when there is one. These
    // voices take ids 0 to 15 and stay reserved for one-shots.
    for (VoiceId& oneShot : _oneShots) {
        oneShot = NewVoice();
    }
}

AudioSystem::~AudioSystem() {
    // Sources go before the buffers they play, and both before the context.
    for (Voice& voice : _voices) {
        if (voice.source) {
            alDeleteSources(1, &voice.source);
        }
    }
    _device.reset();
}

std::span<const FramePhase> AudioSystem::Phases() const {
    return kPhases;
}

void AudioSystem::RunPhase(FramePhase phase) {
    if (phase == FramePhase::AudioClock) {
        AdvanceSilentVoices(Time::UnscaledDeltaTime());
    } else {
        PlaceListener();
    }
}

// An id is an index into _voices, which never shrinks, so ids survive its growth. The returned
// reference does not: NewVoice may reallocate the vector.
AudioSystem::Voice& AudioSystem::At(VoiceId voice) {
    assert(voice < _voices.size() && _voices[voice].inUse &&
           "AudioSystem: unknown or released voice");
    return _voices[voice];
}

const AudioSystem::Voice& AudioSystem::At(VoiceId voice) const {
    assert(voice < _voices.size() && _voices[voice].inUse &&
           "AudioSystem: unknown or released voice");
    return _voices[voice];
}

AudioSystem::VoiceId AudioSystem::NewVoice() {
    Voice voice;
    voice.inUse = true;
    if (_device) {
        alGenSources(1, &voice.source);
        alSourcef(voice.source, AL_MAX_DISTANCE, 500.0f);
    }
    _voices.push_back(std::move(voice));
    return static_cast<VoiceId>(_voices.size() - 1);
}

AudioSystem::VoiceId AudioSystem::AcquireVoice() {
    if (_freeVoices.empty()) {
        return NewVoice();
    }
    // The voice released last is reused first and keeps its OpenAL source. Leftover pitch, gain
    // and position do no harm because Play sets them all again.
    const VoiceId reused = _freeVoices.back();
    _freeVoices.pop_back();
    _voices[reused].inUse = true;
    return reused;
}

void AudioSystem::ReleaseVoice(VoiceId voice) {
    // Stop and At both assert that the voice is in use, so the flag is cleared only after them.
    // Releasing the same id twice trips that assert.
    Stop(voice);
    At(voice).clip.reset();
    At(voice).inUse = false;
    _freeVoices.push_back(voice);
}

std::uint32_t AudioSystem::BufferFor(const AudioClip& clip) {
    // Keyed by clip id, so voices playing the same clip share one buffer. It stays until the
    // device is destroyed, even after the clip itself is gone.
    auto [entry, added] = _device->buffers.try_emplace(clip.Id(), 0);
    if (added) {
        alGenBuffers(1, &entry->second);
        alBufferData(entry->second, AL_FORMAT_MONO_FLOAT32, clip.Samples().data(),
                     static_cast<ALsizei>(clip.Samples().size_bytes()), clip.SampleRate());
    }
    return entry->second;
}

void AudioSystem::Play(VoiceId id, AudioClipPtr clip, float pitch, float volume,
                       const glm::vec3* position) {
    Voice& voice = At(id);
    // OpenAL refuses a new buffer on a playing source, so the old sound is stopped and detached
    // first.
    Stop(id);
    voice.clip = std::move(clip);
    voice.pitch = ValidPitch(pitch);
    voice.playhead = 0.0;
    // A null clip still stops the previous sound and leaves the voice idle.
    voice.playing = voice.clip != nullptr;
    if (!voice.source || !voice.clip) {
        return;
    }
    const ALuint source = voice.source;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(*voice.clip)));
    alSourcef(source, AL_PITCH, voice.pitch);
    alSourcef(source, AL_GAIN, ValidVolume(volume));
    // Without a position the source sits at the listener's own origin, so it stays centred
    // wherever the listener moves.
    alSourcei(source, AL_SOURCE_RELATIVE, position ? AL_FALSE : AL_TRUE);
    const glm::vec3 at = position ? ToOpenAl(*position) : glm::vec3(0.0f);
    alSource3f(source, AL_POSITION, at.x, at.y, at.z);
    alSourcePlay(source);
}

void AudioSystem::Stop(VoiceId id) {
    Voice& voice = At(id);
    voice.playing = false;
    if (voice.source) {
        alSourceStop(voice.source);
        // Detaching matters because OpenAL will not delete a buffer that a source still holds.
        alSourcei(voice.source, AL_BUFFER, 0);
    }
}

void AudioSystem::SetPitch(VoiceId id, float pitch) {
    Voice& voice = At(id);
    // Kept for silent voices too, whose playhead moves at the new rate from the next advance.
    voice.pitch = ValidPitch(pitch);
    if (voice.source) {
        alSourcef(voice.source, AL_PITCH, voice.pitch);
    }
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
    // Loudness has no effect on timing, so a silent voice stores nothing.
    if (const Voice& voice = At(id); voice.source) {
        alSourcef(voice.source, AL_GAIN, ValidVolume(volume));
    }
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    const Voice& voice = At(id);
    if (!voice.source) {
        return voice.playing;
    }
    // The playing flag is not cleared when a real source reaches its end, so OpenAL's own state
    // decides here.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool AudioSystem::PlayOneShot(AudioClipPtr clip, const glm::vec3& position, float volume) {
    if (!clip) {
        return false;
    }
    // Finished voices are found by polling; nothing has to hand them back. With all 16 busy the
    // new sound is dropped rather than cutting one off.
    const auto idle = std::find_if(_oneShots.begin(), _oneShots.end(),
                                   [this](VoiceId voice) { return !IsPlaying(voice); });
    if (idle == _oneShots.end()) {
        return false;
    }
    Play(*idle, std::move(clip), 1.0f, volume, &position);
    return true;
}

std::vector<std::string> AudioSystem::OneShotsPlaying() const {
    std::vector<std::string> names;
    for (const VoiceId voice : _oneShots) {
        if (IsPlaying(voice) && At(voice).clip) {
            names.push_back(At(voice).clip->Name());
        }
    }
    return names;
}

void AudioSystem::RenderLoopback(std::span<float> mono) {
    assert(_output == AudioOutput::Loopback &&
           "RenderLoopback needs AudioSystem::SetOutput(Loopback)");
    // The count is in sample frames, which equals the span's size because the output has one
    // channel.
    alcRenderSamplesSOFT(_device->device, mono.data(), static_cast<ALCsizei>(mono.size()));
}

void AudioSystem::AdvanceSilentVoices(float seconds) {
    for (Voice& voice : _voices) {
        if (voice.playing && !voice.source) {
            // A 1 s clip at pitch 2 with 0.25 s frames reaches 0.5, then 1.0, and stops after half
            // a second. A playing voice has a clip, since Play sets the flag only then.
            voice.playhead += static_cast<double>(seconds) * voice.pitch;
            voice.playing = voice.playhead < voice.clip->Length();
        }
    }
}

void AudioSystem::PlaceListener() {
    if (!_device) {
        return;
    }
    // Read afresh on each run, so a moving listener is followed. With none, the defaults convert
    // to OpenAL's own forward of -Z and up of +Y.
    const Transform* pose = _listener ? &_listener->GetTransform() : nullptr;
    const glm::vec3 position = ToOpenAl(pose ? pose->Position() : glm::vec3(0.0f));
    const glm::vec3 forward = ToOpenAl(pose ? pose->Forward() : glm::vec3(0, 0, 1));
    const glm::vec3 up = ToOpenAl(pose ? pose->Up() : glm::vec3(0, 1, 0));
    // OpenAL expects the forward vector first, then up, in one array of six.
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace Platform
