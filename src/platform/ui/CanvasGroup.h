#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/tween/TweenTargets.h"

namespace Platform {

/// Settings for a whole subtree of UI: its opacity and whether it reacts to the pointer.
///
/// Groups nest: the alpha of every enabled group on an element's object and its ancestors
/// multiplies the element's own colour alpha, and one non-interactable or non-blocking group
/// anywhere above is enough to switch the element off. A disabled group (or one on an inactive
/// object) has no effect.
class CanvasGroup final : public Behaviour, public IFadable {
public:
    /// 0 (invisible) to 1 (as drawn); values outside are clamped when drawn.
    [[nodiscard]] float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = alpha; }
    /// Buttons and toggles below take no clicks while false. Default true.
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Graphics below are invisible to the pointer while false (taps pass through to what lies
    /// behind, down to the world). Default true.
    [[nodiscard]] bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    /// The product of the alphas of the groups over `object` (1 when there are none).
    [[nodiscard]] static float AlphaOver(const SceneObject& object);
    /// False when a group over `object` is not interactable.
    [[nodiscard]] static bool InteractableOver(const SceneObject& object);
    /// False when a group over `object` does not block raycasts.
    [[nodiscard]] static bool BlocksRaycastsOver(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace Platform
