/*
 * Simulates particles on the CPU and writes them as camera-facing quads. Play and Simulate hand
 * counts to Emit, which turns the settings' ranges into particles placed in world space; Simulate
 * moves and ages them, and Collect only reads them. Gravity, drag and the end factors are read
 * from the current settings at each step or draw, while speed, lifetime, start size, spin and
 * colour stay as picked at emission.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/StaticReset.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// Every effect gets its own seed, so drawing never moves the game's random sequence and the
// same scene gives the same particles (also from one test to the next: the count is reset).
constexpr std::uint32_t kFirstSeed = 12345;
std::uint32_t g_nextSeed = kFirstSeed;

const StaticReset resetSeeds{"Platform::ParticleEffect", [] { g_nextSeed = kFirstSeed; }};

// The counter moves before it is returned: the first effect after a reset gets 12345 + 7919 =
// 20264, the second 28183. The unsigned sum wraps round on overflow.
std::uint32_t NextSeed() {
    return g_nextSeed += 7919;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

std::optional<ParticlePreset> ParticlePresetFromName(std::string_view name) {
    for (const auto& [presetName, preset] : kParticlePresetNames) {
        if (presetName == name) {
            return preset;
        }
    }
    return std::nullopt;
}

// Each case replaces the whole of `s`, and a field it leaves out takes the struct's default: Burst
// names no spread, so its particles leave in all directions (180).
ParticleSettings ParticleSettings::Preset(ParticlePreset preset) {
    ParticleSettings s;
    switch (preset) {
        case ParticlePreset::Burst:
            s = {.duration = 0.1f,
                 .burst = 24,
                 .lifetime = {0.4f, 0.7f},
                 .speed = {2.5f, 4.5f},
                 .gravity = {0, -4, 0},
                 .drag = 2.0f,
                 .startSize = {0.15f, 0.3f},
                 .palette = {{1.0f, 1.0f, 1.0f, 1.0f}}};
            break;
        case ParticlePreset::Confetti:
            s = {.duration = 0.2f,
                 .burst = 120,
                 .lifetime = {1.6f, 2.4f},
                 .speed = {6.0f, 11.0f},
                 .spread = 35.0f,
                 .emitterRadius = 0.3f,
                 .gravity = {0, -7, 0},
                 .drag = 1.2f,
                 .startSize = {0.18f, 0.3f},
                 .endSizeFactor = 1.0f,
                 .endAlphaFactor = 0.3f,
                 .spin = {-360.0f, 360.0f},
                 .palette = {ColorFromBytes(255, 80, 80), ColorFromBytes(255, 200, 40),
                             ColorFromBytes(80, 200, 255), ColorFromBytes(120, 230, 100),
                             ColorFromBytes(230, 110, 255)},
                 .sprite = Sprites::Find("Square")};
            break;
        case ParticlePreset::Sparkle:
            s = {.duration = 0.3f,
                 .burst = 12,
                 .rate = 20.0f,
                 .lifetime = {0.3f, 0.6f},
                 .speed = {0.5f, 1.5f},
                 .emitterRadius = 0.4f,
                 .gravity = {0, 0.5f, 0},
                 .startSize = {0.15f, 0.25f},
                 .endSizeFactor = 0.0f,
                 .spin = {-90.0f, 90.0f},
                 .palette = {ColorFromBytes(255, 250, 200), ColorFromBytes(255, 220, 90)},
                 .sprite = Sprites::Find("Star")};
            break;
        case ParticlePreset::SmokeTrail:
            // No burst, only a steady rate: at 25 a second and lives of at most 0.9 seconds, about
            // 23 are alive together, far below the default cap of 256.
            s = {
                .duration = 1.0f,
                .looping = true,
                .burst = 0,
                .rate = 25.0f,
                .lifetime = {0.5f, 0.9f},
                .speed = {0.4f, 0.9f},
                .spread = 20.0f,
                .gravity = {0, 0.6f, 0},
                .startSize = {0.08f, 0.14f},
                .endSizeFactor = 2.5f,
                .palette = {ColorFromBytes(255, 170, 60, 230), ColorFromBytes(120, 120, 120, 180)}};
            break;
        // A fireball that swells and turns to smoke: big, slow-fading puffs near the centre
        // read as one blast from a phone's distance, not as scattered sparks.
        case ParticlePreset::Explosion:
            s = {.duration = 0.1f,
                 .burst = 90,
                 .lifetime = {0.5f, 1.1f},
                 .speed = {2.0f, 7.0f},
                 .gravity = {0, 1, 0},
                 .drag = 4.0f,
                 .startSize = {0.45f, 0.8f},
                 .endSizeFactor = 2.2f,
                 .palette = {ColorFromBytes(255, 240, 150), ColorFromBytes(255, 200, 60),
                             ColorFromBytes(255, 120, 30), ColorFromBytes(90, 90, 90, 210)}};
            break;
        case ParticlePreset::EmojiPopup:
            // Equal ends make a range exact, and spread 0 sends the one particle straight along
            // the object's up. With a cap of 1, playing again while it lives emits nothing.
            s = {.duration = 0.05f,
                 .burst = 1,
                 .maxParticles = 1,
                 .lifetime = {1.0f, 1.0f},
                 .speed = {1.2f, 1.2f},
                 .spread = 0.0f,
                 .gravity = {0, 0, 0},
                 .drag = 1.5f,
                 .startSize = {0.6f, 0.6f},
                 .endSizeFactor = 1.4f,
                 .endAlphaFactor = 0.0f,
                 .sprite = Sprites::Find("SadEmoji")};
            break;
    }
    return s;
}

ParticleEffect::ParticleEffect() : ParticleEffect(ParticleSettings{}) {}

ParticleEffect::ParticleEffect(ParticlePreset preset)
    : ParticleEffect(ParticleSettings::Preset(preset)) {
    _preset = preset;
}

ParticleEffect::ParticleEffect(ParticleSettings settings)
    : _settings(std::move(settings)), _random(NextSeed()) {
    // Room is made up front so that emission up to the cap does not reallocate; the clamp keeps a
    // negative cap from turning into a huge unsigned size.
    _particles.reserve(static_cast<std::size_t>(std::max(_settings.maxParticles, 0)));
}

void ParticleEffect::SetPreset(ParticlePreset preset) {
    SetSettings(ParticleSettings::Preset(preset));
    _preset = preset;
}

void ParticleEffect::SetSettings(ParticleSettings settings) {
    _settings = std::move(settings);
    _particles.reserve(static_cast<std::size_t>(std::max(_settings.maxParticles, 0)));
}

void ParticleEffect::Awake() {
    if (_playOnAwake) {
        Play();
    }
}

// Drops the fraction of a particle owed from an earlier run, then emits the burst at once from the
// object's present place.
void ParticleEffect::Play() {
    _emitting = true;
    _emitTime = 0.0f;
    _emitDebt = 0.0f;
    Emit(_settings.burst);
}

void ParticleEffect::Stop() {
    _emitting = false;
}

void ParticleEffect::Clear() {
    _emitting = false;
    _particles.clear();
}

void ParticleEffect::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += _settings.gravity * dt;
        // The clamp stops strong drag on a long step from reversing the motion: drag 4 over 0.3
        // seconds would give a factor of -0.2, taken as 0.
        p.velocity *= std::max(0.0f, 1.0f - _settings.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // The dead go before this step emits, which frees their room under the cap. Those kept have an
    // age below their lifetime, so the life fraction in Collect stays below 1.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_emitting) {
        return;
    }
    _emitTime += dt;
    _emitDebt += _settings.rate * dt;
    // Emits whole particles and carries the fraction over: a rate of 25 with steps of 0.016
    // seconds adds 0.4 each time, so the third step reaches 1.2, emits 1 and keeps 0.2.
    const int owed = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(owed);
    Emit(owed);
    if (_emitTime >= _settings.duration) {
        if (_settings.looping) {
            _emitTime = 0.0f;
            Emit(_settings.burst);
        } else {
            _emitting = false;
        }
    }
}

float ParticleEffect::Pick(glm::vec2 range) {
    return Lerp(range.x, range.y, std::uniform_real_distribution<float>(0.0f, 1.0f)(_random));
}

glm::vec3 ParticleEffect::PickDirection() {
    // Uniform over the spherical cap of half-angle `spread` round +Y.
    const float cosMax = std::cos(glm::radians(std::clamp(_settings.spread, 0.0f, 180.0f)));
    // The area of a cap grows evenly with the cosine, so an even pick of the cosine, not of the
    // angle, avoids crowding at the pole. Spread 60 picks from 0.5 to 1, spread 180 from -1 to 1.
    const float cosTheta = Pick({cosMax, 1.0f});
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Pick({0.0f, 2.0f * std::numbers::pi_v<float>});
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

void ParticleEffect::Emit(int count) {
    const Transform& t = GetTransform();
    const glm::quat rotation = t.Rotation();
    const glm::vec3 origin = t.Position();
    const auto room =
        static_cast<int>(_settings.maxParticles) - static_cast<int>(_particles.size());
    // Live particles count against the cap: with 240 alive of 256, a burst of 120 emits 16. A
    // negative room makes the loop run zero times.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 direction = rotation * PickDirection();
        const glm::vec3 offset =
            rotation * (PickDirection() * Pick({0.0f, _settings.emitterRadius}));
        Color color(1.0f);
        if (!_settings.palette.empty()) {
            // Cutting off the fraction gives the index, and the 0.001 keeps it below the size:
            // five colours pick from 0 to 4.999, so 0 to 4.
            const auto index = static_cast<std::size_t>(
                Pick({0.0f, static_cast<float>(_settings.palette.size()) - 0.001f}));
            color = _settings.palette[index];
        }
        // The floor on the lifetime keeps Collect from dividing by zero.
        _particles.push_back({origin + offset, direction * Pick(_settings.speed), color, 0.0f,
                              std::max(Pick(_settings.lifetime), 0.001f), Pick(_settings.startSize),
                              Pick({0.0f, 360.0f}), Pick(_settings.spin)});
    }
}

void ParticleEffect::Collect(FrameBuilder& frame) const {
    if (_particles.empty()) {
        return;
    }
    static const std::shared_ptr<const Sprite> spot = Sprites::Find("Circle");
    const Sprite& sprite = _settings.sprite ? *_settings.sprite : *spot;
    const FrameView& view = frame.View();
    // The whole effect gets one depth, taken at the object's position, wherever its particles have
    // gone. Each particle fills four corners in turn: particle 2 writes 8 to 11.
    const std::span<QuadVertex> corners = frame.AddQuads(
        *sprite.texture, _particles.size(), frame.DepthOf(GetTransform().Position()), this);
    const glm::vec4 uv = sprite.uvRect;
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    const glm::vec2 offsets[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        const Particle& p = _particles[i];
        const float life = p.age / p.lifetime;
        // Half the size, because the corner offsets run from -1 to 1. A size of 0.1 with end
        // factor 2.5 is 0.175 wide at half life, so this is 0.0875.
        const float half = 0.5f * p.size * Lerp(1.0f, _settings.endSizeFactor, life);
        const Color color(glm::vec3(p.color),
                          p.color.a * Lerp(1.0f, _settings.endAlphaFactor, life));
        const float c = std::cos(glm::radians(p.rotation));
        const float s = std::sin(glm::radians(p.rotation));
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 o = offsets[k];
            // Turns the corner in the picture's plane before the camera's axes place it in the
            // world: at 90 degrees (1, -1) goes to (1, 1).
            const glm::vec2 turned(o.x * c - o.y * s, o.x * s + o.y * c);
            corners[i * 4 + static_cast<std::size_t>(k)] = {
                p.position + (view.cameraRight * turned.x + view.cameraUp * turned.y) * half,
                uvs[k], color};
        }
    }
}

}  // namespace Platform
