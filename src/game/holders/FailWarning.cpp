#include "game/holders/FailWarning.h"

#include <cmath>
#include <numbers>

#include <glm/common.hpp>

#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {

void FailWarning::Start() {
    _row = Object().GetComponent<CupHolderController>();
    if (!_row) {
        return;
    }
    for (const CupHolder* slot : _row->cupHolders) {
        auto* base = slot && slot->_baseSprite
                         ? slot->_baseSprite->GetComponent<Platform::SpriteRenderer>()
                         : nullptr;
        if (base) {
            _bases.push_back(base);
            _ownColors.push_back(base->GetColor());
        }
    }
}

// The countdown runs while the row is full and its timer is left; the pulse starts at the
// slots' own colour, so the first warning is a fade to red rather than a jump.
void FailWarning::LateUpdate() {
    if (!_row) {
        return;
    }
    const bool counting = _row->isFull && _row->failTimer > 0.0f && !_row->newBoxOnTheWay &&
                          !_row->levelCompleted && !_row->levelFailed;
    if (!counting) {
        Tint(0.0f);
        return;
    }
    const float elapsed = CupHolderController::kFailSeconds - _row->failTimer;
    const float phase = elapsed / CupHolderController::kFailSeconds * static_cast<float>(pulses);
    Tint(0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase));
}

void FailWarning::Tint(float warning) {
    if (warning == _warning) {
        return;
    }
    _warning = warning;
    for (std::size_t i = 0; i < _bases.size(); ++i) {
        _bases[i]->SetColor(glm::mix(_ownColors[i], warningColor, warning));
    }
}

}  // namespace Brewline
