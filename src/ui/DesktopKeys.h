#pragma once

#include "platform/scene/Behaviour.h"

namespace Trellis::UI {

/// The keys a desktop player expects. Escape closes the open panel drawn on top (the last open
/// IClosable in hierarchy order), or, when none is open, opens the settings panel if one is up
/// (the HUD's). F11, or Enter with Alt held, switches between the window and full screen.
class DesktopKeys : public Platform::Behaviour {
public:
    void Update() override;

private:
    static void Escape();
};

}  // namespace Trellis::UI
