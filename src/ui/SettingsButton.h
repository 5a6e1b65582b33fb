#pragma once

#include "platform/scene/Behaviour.h"

namespace Trellis::UI {

/// The gear that opens the settings panel. On its first frame it finds the first SettingsPanel
/// on its parent's parent or that object's active descendants and gives the button on its own
/// object two click handlers: the panel's Activate, then the gear's own quarter turn. Without a
/// button or a panel it does nothing.
class SettingsButton : public Platform::Behaviour {
public:
    static constexpr float kTurnDegrees = 90.0f;
    static constexpr float kTurnSeconds = 0.4f;

    void Start() override;
    /// Turns the gear a further 90° about its own forward axis over 0.4 s (OutQuad).
    void OnSettingsButtonClicked();
};

}  // namespace Trellis::UI
