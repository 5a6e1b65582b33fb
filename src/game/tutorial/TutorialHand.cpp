/*
 * Bobs the hand between its resting position, stored on waking, and a point along its finger for
 * as long as it is enabled.
 */
#include "game/tutorial/TutorialHand.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"

namespace Brewline {

void TutorialHand::Awake() {
    _rest = GetTransform().LocalPosition();
}

void TutorialHand::OnEnable() {
    Platform::Transform& hand = GetTransform();
    // Turning -Y by the hand's own rotation gives the finger's direction in the parent's space,
    // which local positions use.
    const glm::vec3 pointing = hand.LocalRotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    Platform::Tweens().MoveLocalTo(hand, _rest + bobDistance * pointing, bobSeconds,
                                   {.ease = Platform::Ease::InOutSine,
                                    .loops = Platform::kInfiniteLoops,
                                    .loopType = Platform::LoopType::Yoyo});
}

void TutorialHand::OnDisable() {
    // The tween loops without end, so it is killed before the position is put back.
    Platform::Tweens().KillTweensOf(Object());
    GetTransform().SetLocalPosition(_rest);
}

}  // namespace Brewline
