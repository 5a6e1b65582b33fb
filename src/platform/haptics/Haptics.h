#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's name for it

namespace Platform {

/// The nine preset feedback patterns of the haptics package.
enum class HapticPreset : std::uint8_t {
    Selection,  ///< a selection tick
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Success,  ///< notifications
    Warning,
    Failure,
    RigidImpact,  ///< short and sharp
    SoftImpact,   ///< dull and round
};
inline constexpr std::size_t kHapticPresetCount = 9;

/// "Selection", "LightImpact", ... (logs and test names).
[[nodiscard]] const char* HapticPresetName(HapticPreset preset);

/// How a preset feels on a game controller: the strength of the low-frequency (heavy) and
/// high-frequency (light) motors, 0..1, held for `durationMs` milliseconds.
struct RumblePattern {
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
    std::uint32_t durationMs = 0;
};
[[nodiscard]] RumblePattern RumbleFor(HapticPreset preset);

/// Something that plays presets. Play is fire-and-forget and never fails.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPreset preset) = 0;
};

/// No vibration at all (no controller, or headless).
class SilentHaptics : public HapticsBackend {
public:
    void Play(HapticPreset /*preset*/) override {}
};

/// Keeps every requested preset in order (tests).
class RecordingHaptics : public HapticsBackend {
public:
    void Play(HapticPreset preset) override { _played.push_back(preset); }
    [[nodiscard]] const std::vector<HapticPreset>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<HapticPreset> _played;
};

/// Rumble on the first game controller SDL knows (RumbleFor gives the pattern). A controller
/// plugged in later is picked up at the next Play; with none, Play does nothing.
class ControllerRumbleHaptics : public HapticsBackend {
public:
    /// Null when SDL's game-controller subsystem cannot start.
    [[nodiscard]] static std::unique_ptr<ControllerRumbleHaptics> Create();
    ~ControllerRumbleHaptics() override;
    ControllerRumbleHaptics(const ControllerRumbleHaptics&) = delete;
    ControllerRumbleHaptics& operator=(const ControllerRumbleHaptics&) = delete;

    void Play(HapticPreset preset) override;
    /// Whether a controller is open now.
    [[nodiscard]] bool HasController();

private:
    ControllerRumbleHaptics() = default;
    _SDL_GameController* _controller = nullptr;
};

/// Where game code plays presets. The default back end is SilentHaptics; the game calls
/// UseDevice() at start, tests Record(). StaticReset::ResetAll restores the default.
class Haptics {
public:
    static void Play(HapticPreset preset);
    [[nodiscard]] static HapticsBackend& Backend();
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    /// Controller rumble when SDL's game-controller subsystem starts, else silence.
    static void UseDevice();
    /// Installs a RecordingHaptics and returns it (valid until the next replacement).
    static RecordingHaptics& Record();
};

}  // namespace Platform
