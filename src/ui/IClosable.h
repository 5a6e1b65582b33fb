#pragma once

namespace Trellis::UI {

/// A panel or overlay that the Escape key closes while it is open (see DesktopKeys). A screen
/// that opens over play and has a close control of its own implements it: the settings panel,
/// tabbed panels, and the coffee collection (IsOpen: its gallery is shown; Close: its close
/// control's action).
class IClosable {
public:
    virtual ~IClosable() = default;
    /// Shown to the player and not already closing.
    [[nodiscard]] virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};

}  // namespace Trellis::UI
