/*
 * Turns a preset into a fixed two-motor rumble and plays it through one back end shared by the
 * whole process. Playing goes through the current back end, which is created silent on first use
 * and can be replaced at run time. The controller back end holds one reference on SDL's
 * game-controller subsystem for its lifetime and looks for a controller again whenever it has none
 * attached.
 */
#include "platform/haptics/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/base/StaticReset.h"

namespace Platform {
namespace {

struct PresetInfo {
    const char* name;
    RumblePattern rumble;
};

// Impacts grow from a light high-motor tick to a long heavy-motor thud; notifications are longer
// than impacts so they read as messages; rigid is all high motor, soft all low motor.
constexpr std::array<PresetInfo, kHapticPresetCount> kPresets{{
    {"Selection", {0.00f, 0.25f, 15}},
    {"LightImpact", {0.20f, 0.35f, 25}},
    {"MediumImpact", {0.45f, 0.55f, 40}},
    {"HeavyImpact", {0.85f, 0.70f, 60}},
    {"Success", {0.30f, 0.80f, 90}},
    {"Warning", {0.60f, 0.50f, 120}},
    {"Failure", {0.90f, 0.30f, 160}},
    {"RigidImpact", {0.10f, 1.00f, 20}},
    {"SoftImpact", {0.50f, 0.00f, 50}},
}};

// The enum value is the row index, so kPresets must keep the order of HapticPreset: LightImpact is
// 1 and reads the second row. A value past the table makes at() throw std::out_of_range.
const PresetInfo& Info(HapticPreset preset) {
    return kPresets.at(static_cast<std::size_t>(preset));
}

// Scales 0..1 to SDL's 16-bit motor range, rounding to nearest: 0.5 gives 32767.5, which becomes
// 32768. The clamp keeps larger fractions from wrapping in the cast.
Uint16 MotorStrength(float fraction) {
    return static_cast<Uint16>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 65535.0f));
}

// Null means that no back end has been chosen; Backend() fills it in.
std::unique_ptr<HapticsBackend>& CurrentBackend() {
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}

const StaticReset resetHaptics{"Platform::Haptics", [] { CurrentBackend().reset(); }};

}  // namespace

const char* HapticPresetName(HapticPreset preset) {
    return Info(preset).name;
}

RumblePattern RumbleFor(HapticPreset preset) {
    return Info(preset).rumble;
}

// ControllerRumbleHaptics ------------------------------------------------------------------------

std::unique_ptr<ControllerRumbleHaptics> ControllerRumbleHaptics::Create() {
    // SDL counts subsystem starts. A failed start creates no object, so the destructor's quit is
    // matched by one successful start.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return nullptr;
    }
    return std::unique_ptr<ControllerRumbleHaptics>(new ControllerRumbleHaptics());
}

// The controller must be closed while its subsystem is still running.
ControllerRumbleHaptics::~ControllerRumbleHaptics() {
    if (_controller) {
        SDL_GameControllerClose(_controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumbleHaptics::HasController() {
    auto* open = _controller;
    if (open && SDL_GameControllerGetAttached(open)) {
        return true;
    }
    if (open) {
        // Clearing the handle lets the scan below run and keeps the destructor from closing it
        // twice.
        SDL_GameControllerClose(open);
        _controller = nullptr;
    }
    for (int index = 0; index < SDL_NumJoysticks() && !_controller; ++index) {
        if (SDL_IsGameController(index)) {
            // A failed open leaves null, so the scan moves on to the next device.
            _controller = SDL_GameControllerOpen(index);
        }
    }
    return _controller != nullptr;
}

void ControllerRumbleHaptics::Play(HapticPreset preset) {
    if (!HasController()) {
        return;
    }
    const RumblePattern pattern = RumbleFor(preset);
    // A controller without motors refuses the call; feedback is optional, so that is fine.
    (void)SDL_GameControllerRumble(_controller, MotorStrength(pattern.lowFrequency),
                                   MotorStrength(pattern.highFrequency), pattern.durationMs);
}

// Haptics -----------------------------------------------------------------------------------------

void Haptics::Play(HapticPreset preset) {
    Backend().Play(preset);
}

HapticsBackend& Haptics::Backend() {
    std::unique_ptr<HapticsBackend>& backend = CurrentBackend();
    if (!backend) {
        backend = std::make_unique<SilentHaptics>();
    }
    return *backend;
}

// Destroys the previous back end, so references to it end here. Null is accepted: the next
// Backend() call installs silence.
void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    CurrentBackend() = std::move(backend);
}

void Haptics::UseDevice() {
    if (auto rumble = ControllerRumbleHaptics::Create()) {
        SetBackend(std::move(rumble));
    } else {
        SetBackend(std::make_unique<SilentHaptics>());
    }
}

RecordingHaptics& Haptics::Record() {
    auto recording = std::make_unique<RecordingHaptics>();
    // Taken before the move; the heap object stays put when its ownership passes on.
    RecordingHaptics& kept = *recording;
    SetBackend(std::move(recording));
    return kept;
}

}  // namespace Platform
