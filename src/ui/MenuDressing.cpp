/*
 * Sets the level line and starts the bobbing each time their objects are enabled. The bob passes
 * its rest height and its tween from OnEnable to OnDisable, so the height has to be read before
 * the tween starts to move it.
 */
#include "ui/MenuDressing.h"

#include <cstdint>
#include <string>

#include "levels/LevelManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"

namespace Trellis::UI {

void CurrentLevelLabel::OnEnable() {
    if (auto* text = Object().GetComponent<Platform::UIText>()) {
        // The sum is taken in 64 bits, so even the largest 32-bit index does not overflow; index 0
        // shows as 1.
        text->SetText("关卡 " + std::to_string(std::int64_t{LevelManager::LevelIndex} + 1));
    }
}

void UIBob::OnEnable() {
    auto* rect = Object().GetComponent<Platform::RectTransform>();
    if (!rect) {
        return;
    }
    _restY = rect->AnchoredPosition().y;
    // Each leg of the yoyo gets half the period: with 0.9 that is 0.45 s up and 0.45 s back.
    _bob = Platform::Tweens().MoveAnchoredAxisTo(*rect, Platform::TweenAxis::Y, _restY + distance,
                                                 period / 2.0f,
                                                 {.ease = Platform::Ease::InOutSine,
                                                  .loops = Platform::kInfiniteLoops,
                                                  .loopType = Platform::LoopType::Yoyo,
                                                  .unscaledTime = true});
}

// Back at rest, so the next showing bobs from the designed place.
void UIBob::OnDisable() {
    // Killed before the position is written, so the tween cannot move the element off its rest
    // height again.
    _bob.Kill();
    if (auto* rect = Object().GetComponent<Platform::RectTransform>()) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, _restY});
    }
}

}  // namespace Trellis::UI
