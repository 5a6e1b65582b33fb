#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"

namespace Platform {

class AudioListener;

/// Where the mix goes.
enum class AudioOutput : std::uint8_t {
    /// No device: nothing is heard, but channels keep their states (a channel plays for its
    /// clip's length divided by its pitch, on unscaled time). Deterministic; the default.
    Silent,
    /// The system's sound device through OpenAL; falls back to Silent (with one log line) when
    /// it cannot be opened.
    Device,
    /// OpenAL's loopback device: mono float samples at kLoopbackRate, produced only when a test
    /// calls RenderLoopback. Exact and deterministic.
    Loopback,
};

/// The engine's mixer: owns the OpenAL device and context (or none, when silent), the channels
/// (voices) that AudioSource components and one-shot sounds play on, and the device's copies of
/// clips. Created on first use through Engine::GetSystem<AudioSystem>() with the output chosen
/// by SetOutput; destroyed with the engine.
///
/// Positions are in world units; the world is left-handed (+Z forward) and converted for
/// OpenAL. Spatial sounds fall off as 1/distance beyond 1 unit (clamped at 500) from the
/// AudioListener (or the origin, facing +Z, when there is none). Main thread only.
class AudioSystem : public EngineSystem {
public:
    using VoiceId = std::uint32_t;
    static constexpr int kLoopbackRate = 48000;
    /// One-shot sounds that may sound at once; a further one is dropped.
    static constexpr std::size_t kMaxOneShots = 16;

    /// The output that systems created from now on use (the game picks Device at start).
    /// `deviceName` empty means the default device. StaticReset restores Silent.
    static void SetOutput(AudioOutput output, std::string deviceName = {});

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The output in use: Silent if a Device could not be opened.
    [[nodiscard]] AudioOutput Output() const { return _output; }

    // Voices: one per AudioSource; one-shots use a pool of their own. ------------------------
    [[nodiscard]] VoiceId AcquireVoice();
    /// Stops the voice and returns it to the system.
    void ReleaseVoice(VoiceId voice);
    /// Starts `clip` from its beginning. `position` null plays it unpositioned (centred, no
    /// fall-off); otherwise at that world position. Pitch > 0 (a factor on speed and
    /// frequency), volume 0..1.
    void Play(VoiceId voice, AudioClipPtr clip, float pitch, float volume,
              const glm::vec3* position = nullptr);
    void Stop(VoiceId voice);
    void SetPitch(VoiceId voice, float pitch);
    void SetVolume(VoiceId voice, float volume);
    [[nodiscard]] bool IsPlaying(VoiceId voice) const;

    /// Fire and forget: `clip` once at a world position. Returns false when it was dropped
    /// (every one-shot voice busy, or no clip).
    bool PlayOneShot(AudioClipPtr clip, const glm::vec3& position, float volume);
    /// The names of the clips the one-shot voices play now (diagnostics and tests; allocates).
    [[nodiscard]] std::vector<std::string> OneShotsPlaying() const;

    /// Mixes the next `mono.size()` samples into `mono` (Loopback output only).
    void RenderLoopback(std::span<float> mono);

    void SetListener(AudioListener* listener) { _listener = listener; }
    [[nodiscard]] AudioListener* Listener() const { return _listener; }

    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    void RunPhase(FramePhase phase) override;

private:
    struct Voice {
        std::uint32_t source = 0;  // OpenAL source, 0 when silent
        AudioClipPtr clip;
        double playhead = 0.0;  // clip seconds played, when silent
        float pitch = 1.0f;
        bool playing = false;  // when silent
        bool inUse = false;
    };
    struct Device;

    Voice& At(VoiceId voice);
    const Voice& At(VoiceId voice) const;
    VoiceId NewVoice();
    std::uint32_t BufferFor(const AudioClip& clip);
    void AdvanceSilentVoices(float seconds);
    void PlaceListener();

    AudioOutput _output = AudioOutput::Silent;
    std::unique_ptr<Device> _device;
    std::vector<Voice> _voices;
    std::vector<VoiceId> _freeVoices;
    std::array<VoiceId, kMaxOneShots> _oneShots{};
    AudioListener* _listener = nullptr;
};

}  // namespace Platform
