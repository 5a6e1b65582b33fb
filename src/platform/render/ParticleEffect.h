#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace Platform {

/// The looks content picks from.
enum class ParticlePreset : std::uint8_t {
    Burst,
    Confetti,
    Sparkle,
    SmokeTrail,
    Explosion,
    EmojiPopup
};

/// Every preset with its content name, in value order.
inline constexpr std::array<std::pair<const char*, ParticlePreset>, 6> kParticlePresetNames{{
    {"Burst", ParticlePreset::Burst},
    {"Confetti", ParticlePreset::Confetti},
    {"Sparkle", ParticlePreset::Sparkle},
    {"SmokeTrail", ParticlePreset::SmokeTrail},
    {"Explosion", ParticlePreset::Explosion},
    {"EmojiPopup", ParticlePreset::EmojiPopup},
}};

/// The preset of a content name (see kParticlePresetNames), or nullopt.
[[nodiscard]] std::optional<ParticlePreset> ParticlePresetFromName(std::string_view name);

/// How an effect emits and moves its particles. Ranges are (min, max), picked uniformly per
/// particle. Distances are world units, times seconds, angles degrees.
struct ParticleSettings {
    /// Seconds of emission after Play; a looping effect starts over when it ends.
    float duration = 1.0f;
    bool looping = false;
    /// Particles emitted at once on Play (and at each loop start).
    int burst = 20;
    /// Particles per second while emitting.
    float rate = 0.0f;
    /// The most particles alive at once; further emissions are dropped.
    int maxParticles = 256;
    glm::vec2 lifetime{0.6f, 1.0f};
    glm::vec2 speed{2.0f, 4.0f};
    /// Half the angle of the cone round the object's Up that particles leave in (180: anywhere).
    float spread = 180.0f;
    /// Particles start within this distance of the object.
    float emitterRadius = 0.0f;
    glm::vec3 gravity{0.0f, -9.8f, 0.0f};
    /// Fraction of speed lost per second.
    float drag = 0.0f;
    glm::vec2 startSize{0.2f, 0.3f};
    /// Size at the end of a particle's life, as a factor of its start size.
    float endSizeFactor = 0.5f;
    /// Alpha at the end of a particle's life, as a factor of its start alpha: the fade.
    float endAlphaFactor = 0.0f;
    /// Turning speed of the picture round the view axis.
    glm::vec2 spin{0.0f, 0.0f};
    /// Each particle takes one of these colours at random; empty means white.
    std::vector<Color> palette{};
    /// May be null: a soft round spot.
    std::shared_ptr<const Sprite> sprite{};

    [[nodiscard]] static ParticleSettings Preset(ParticlePreset preset);
};

/// A CPU-simulated particle effect drawn as camera-facing pictures.
///
/// Play starts emitting (a burst, then the rate, for the duration); Stop ends emission and lets
/// the live particles finish their lives, fading out. The simulation runs in Update on scaled
/// time, so a time scale of 0 holds it. Particles move in world space: moving the object after
/// emission leaves them where they were.
class ParticleEffect : public Renderer {
public:
    ParticleEffect();
    explicit ParticleEffect(ParticlePreset preset);
    explicit ParticleEffect(ParticleSettings settings);

    [[nodiscard]] const ParticleSettings& Settings() const { return _settings; }
    /// Takes effect for particles emitted from now on.
    void SetSettings(ParticleSettings settings);
    /// The preset whose settings were last applied (Burst for a default-made effect; after
    /// SetSettings it still names the preset last applied).
    [[nodiscard]] ParticlePreset Preset() const { return _preset; }
    /// Applies the preset's settings.
    void SetPreset(ParticlePreset preset);

    /// Emission starts when the object first wakes (default false).
    [[nodiscard]] bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    /// Starts (or restarts) emission; particles alive already stay.
    void Play();
    /// Ends emission; live particles fade out over the rest of their lives.
    void Stop();
    /// Ends emission and removes every particle at once.
    void Clear();
    /// Emitting.
    [[nodiscard]] bool IsPlaying() const { return _emitting; }
    /// Emitting, or particles still alive.
    [[nodiscard]] bool IsAlive() const { return _emitting || !_particles.empty(); }
    [[nodiscard]] std::size_t ParticleCount() const { return _particles.size(); }

    /// Advances the simulation by `dt` seconds (Update does this with Time::DeltaTime()).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Collect(FrameBuilder& frame) const override;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        Color color;
        float age;
        float lifetime;
        float size;
        float rotation;
        float spin;
    };

    void Emit(int count);
    [[nodiscard]] float Pick(glm::vec2 range);
    [[nodiscard]] glm::vec3 PickDirection();

    ParticleSettings _settings;
    ParticlePreset _preset = ParticlePreset::Burst;
    std::vector<Particle> _particles;
    std::minstd_rand _random;
    bool _playOnAwake = false;
    bool _emitting = false;
    float _emitTime = 0.0f;
    float _emitDebt = 0.0f;  // fractional particles owed by the rate
};

}  // namespace Platform
