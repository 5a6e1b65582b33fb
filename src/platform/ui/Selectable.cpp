/*
 * Tracks whether a control is held and allowed to act, and shows that as a tint on its target
 * graphic. Enabling registers it with the UI system, and disabling removes it.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

namespace Platform {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        // Otherwise a control switched off while held would look pressed once switched on again.
        _pressed = false;
    }
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableOver(Object());
}

Graphic* Selectable::TargetGraphic() const {
    // After SetTargetGraphic the default no longer applies, even if the chosen graphic is null.
    return _targetChosen ? _target.Get() : GetComponent<Graphic>();
}

void Selectable::RefreshLook() {
    Graphic* target = TargetGraphic();
    if (!target) {
        return;
    }
    if (!IsActiveAndEnabled()) {
        target->SetTint(_colors.normal);
    } else if (!IsInteractable()) {
        target->SetTint(_colors.disabled);
    } else {
        target->SetTint(_pressed ? _colors.pressed : _colors.normal);
    }
}

void Selectable::PointerPressed() {
    _pressed = true;
    RefreshLook();
}

void Selectable::PointerReleased(bool click) {
    _pressed = false;
    RefreshLook();
    // Usability is checked at release, so a control disabled during the press does not click.
    if (click && IsUsable()) {
        OnClicked();
    }
}

void Selectable::OnEnable() {
    Engine::Get().GetSystem<UISystem>().AddSelectable(*this);
    RefreshLook();
}

void Selectable::OnDisable() {
    _pressed = false;
    if (auto* ui = Engine::Get().FindSystem<UISystem>()) {
        ui->RemoveSelectable(*this);
    }
    RefreshLook();
}

}  // namespace Platform
