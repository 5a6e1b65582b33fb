#include "game/boxline/CoffeeBox.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"
#include "toolkit/TransformExtensions.h"

namespace Brewline {

void CoffeeBox::Awake() {
    queueNumber = Object().SiblingIndex() + 1;
}

// A box whose model lost its animator still serves; it only stops showing its moves.
void CoffeeBox::SetAnimation(std::string_view trigger) {
    if (animator) {
        animator->SetTrigger(trigger);
    }
}

Platform::Transform& CoffeeBox::CupParent() {
    return animator ? animator->GetTransform() : GetTransform();
}

void CoffeeBox::BoxAtStation() {
    boxState = BoxStates::Service;
}

void CoffeeBox::ChangeBoxState(BoxStates state) {
    boxState = state;
}

// Designer tooling: shows the model of the box's kind and links its animator.
void CoffeeBox::OnValidate() {
    if (!boxParent) {
        Platform::Log::Error("CoffeeBox '" + Object().Path() + "' has no boxParent");
        return;
    }
    Trellis::Extension::TransformExtensions::DisableAllChildren(boxParent->GetTransform());
    Platform::SceneObject* model = boxParent->FindChild(CoffeeTypeName(coffeeType));
    if (!model) {
        Platform::Log::Error("CoffeeBox '" + Object().Path() + "' has no model named '" +
                             std::string(CoffeeTypeName(coffeeType)) + "' under its boxParent");
        animator = nullptr;
        return;
    }
    model->SetActive(true);
    animator = model->GetComponent<Platform::Animator>();
}

}  // namespace Brewline
