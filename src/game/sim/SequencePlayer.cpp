/*
 * Feeds a fixed list of steps into a level, one at a time, each when the board has come to rest.
 * NextTap either hands the object named by the step to its caller to tap, or lets UseBooster
 * trigger the booster directly.
 */
#include "game/sim/SequencePlayer.h"

#include <stdexcept>

#include "game/board/Coffee.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Sim {

bool IsBoardAtRest(const Platform::SceneObject& level) {
    return IsAtRest(level.GetComponentsInChildren<Coffee>(),
                    level.GetComponentsInChildren<BoxController>());
}

const Platform::SceneObject* SequencePlayer::NextTap(long /*frame*/, double /*seconds*/,
                                                     const Platform::SceneObject& level) {
    if (_next >= _steps.size() || !IsBoardAtRest(level)) {
        return nullptr;
    }
    // The index moves on before the step is played, so Tapped() counts a step that throws as well.
    const std::string& step = _steps[_next++];
    if (UseBooster(step, level)) {
        // The booster has already been used through its controller, so there is nothing to tap in
        // this frame.
        return nullptr;
    }
    const Platform::SceneObject* target = level.Find(step);
    if (!target) {
        throw std::runtime_error("level \"" + level.Name() + "\" has no \"" + step + "\" to tap");
    }
    return target;
}

bool SequencePlayer::UseBooster(const std::string& step, const Platform::SceneObject& level) {
    const bool bonusRow = step == "BonusRow";
    // The path after the prefix is not read here.
    const bool rewind = step.starts_with("Rewind ");
    const bool picker = step.starts_with("Picker ");
    if (!bonusRow && !rewind && !picker) {
        return false;
    }
    HelperController* boosters = level.GetComponent<HelperController>();
    if (!boosters) {
        throw std::runtime_error("level \"" + level.Name() + "\" has no HelperController for \"" +
                                 step + "\"");
    }
    if (bonusRow) {
        boosters->ActivateBonusRow();
    } else if (rewind) {
        boosters->ActivateRewind();
    } else {
        boosters->ActivatePicker(0);
    }
    return true;
}

}  // namespace Brewline::Sim
