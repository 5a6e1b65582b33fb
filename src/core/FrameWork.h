#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/scene/Behaviour.h"

namespace Trellis::Core {

/// The bootstrap: runs before every other behaviour of the scene (execution order -5) and
/// starts the game through Game::Initialize. Saves the game when the app is paused.
class FrameWork : public Platform::Behaviour {
public:
    /// The application version seen at the last start: the version string without its dots,
    /// as a number (1.2.3 is 123). Persisted, default 0.
    static inline std::uint8_t _version = 0;

    [[nodiscard]] int ExecutionOrder() const override { return -5; }

    /// Runs Game::Initialize, then records the version. A version string that gives no number
    /// from 0 to 255 once its dots are removed leaves `_version` as loaded, with a warning.
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    /// The version string without its dots, read as a decimal number from 0 to 255.
    [[nodiscard]] static std::optional<std::uint8_t> VersionNumber(std::string_view version);
};

}  // namespace Trellis::Core
