/*
 * Ties EXP to the save system and hands it to the experience bar at start-up, once the bar's link
 * is checked.
 */
#include "economy/EXPManager.h"

#include <limits>
#include <stdexcept>

#include "save/SaveField.h"
#include "ui/EXPBar.h"

namespace Trellis {
namespace {

const SaveFields<EXPManager> savedFields{
    Saved(EXPManager::EXP, "EXP", {std::numeric_limits<float>::denorm_min()}),
};

}  // namespace

void EXPManager::RequireSetUp() const {
    if (!_expBar) {
        throw std::logic_error("EXPManager on \"" + Object().Path() +
                               "\": _expBar is not set; link it to the experience bar");
    }
}

void EXPManager::Init() {
    RequireSetUp();
    // Game::Initialize loads the save before it calls Init, so EXP already holds the loaded value.
    _expBar->SetLevel(EXP, false);
}

}  // namespace Trellis
