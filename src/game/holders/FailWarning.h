#pragma once

#include <vector>

#include "platform/render/Color.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class SpriteRenderer;
}

namespace Brewline {

class CupHolderController;

/// Shows the holder row's fail countdown: while it runs, every slot's base pulses between its
/// own colour and `warningColor`, `pulses` times over the countdown's 1.5 s, so the player sees
/// the fail coming; when it stops (a cup leaves, a box moves up, the level ends) the bases are
/// their own colour again. Sits on the row's object, beside its CupHolderController.
class FailWarning final : public Platform::Behaviour {
public:
    // Designer-set.
    Platform::Color warningColor{0.93f, 0.25f, 0.2f, 1.0f};
    int pulses = 3;

    /// How far each base is turned to the warning colour now, 0 (not at all) to 1.
    [[nodiscard]] float Warning() const { return _warning; }

    void Start() override;
    void LateUpdate() override;

private:
    void Tint(float warning);

    CupHolderController* _row = nullptr;
    std::vector<Platform::SpriteRenderer*> _bases;
    std::vector<Platform::Color> _ownColors;
    float _warning = 0.0f;
};

}  // namespace Brewline
