#pragma once

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Graphic.h"

namespace Platform {

/// The tints a control gives its target graphic, multiplied with the graphic's own colour.
struct SelectableColors {
    glm::vec4 normal{1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Base of the controls that take clicks (Button, Toggle).
///
/// A control takes the pointer through the graphics of its object and of its descendants (the
/// UI system walks up from the graphic that was hit to the nearest control). It can be clicked
/// while it is usable: active, enabled, and interactable (its own flag and every canvas group
/// above it). Its look shows on its target graphic (by default the first graphic on its own
/// object): the pressed tint while held down, the disabled tint while not interactable.
class Selectable : public Behaviour {
public:
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Interactable, and no canvas group above forbids it.
    [[nodiscard]] bool IsInteractable() const;
    /// Active, enabled and interactable: a click now would be taken.
    [[nodiscard]] bool IsUsable() const { return IsActiveAndEnabled() && IsInteractable(); }
    [[nodiscard]] bool IsPressed() const { return _pressed; }

    /// The graphic that shows the look; may be null (no look).
    [[nodiscard]] Graphic* TargetGraphic() const;
    /// The graphic given to SetTargetGraphic, or null while the default applies (what content
    /// stores).
    [[nodiscard]] Graphic* ChosenTargetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* graphic) {
        _target = graphic;
        _targetChosen = true;
    }
    [[nodiscard]] const SelectableColors& Colors() const { return _colors; }
    void SetColors(const SelectableColors& colors) { _colors = colors; }

    /// Brings the target graphic's tint up to date; the UI system calls it before drawing.
    void RefreshLook();

    /// The pointer went down / came up over this control (the UI system calls these).
    void PointerPressed();
    void PointerReleased(bool click);

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// A completed click while usable.
    virtual void OnClicked() = 0;

private:
    Ref<Graphic> _target;
    SelectableColors _colors;
    bool _targetChosen = false;
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace Platform
