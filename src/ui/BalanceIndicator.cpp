#include "ui/BalanceIndicator.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UIText.h"
#include "services/HapticManager.h"
#include "toolkit/Formatter.h"

namespace Trellis::UI {

void BalanceIndicator::OnBalanceChanged(double balance) {
    using Extension::Formatter;
    if (_text) {
        _text->SetText(Formatter::Format(balance, Formatter::Variance::A, "", ""));
    }
    if (coinIcon) {
        // From rest, so pulses that come quicker than one lasts never leave the coin grown.
        Platform::Transform& coin = coinIcon->GetTransform();
        coin.SetLocalScale(glm::vec3(1.0f));
        Platform::Tweens().PunchScale(coin, glm::vec3(kPunch), kPunchSeconds, 1, 1.0f);
    }
    HapticManager::Instance().Play(HapticType::Light);
}

}  // namespace Trellis::UI
