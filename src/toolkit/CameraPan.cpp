/*
 * Shifts the object from its pointer-down position by the whole drag so far, so repeated events do
 * not accumulate.
 */
#include "toolkit/CameraPan.h"

#include "platform/scene/Transform.h"
#include "services/InputManager.h"
#include "toolkit/PointerSubscription.h"
#include "toolkit/Vector2Extensions.h"

namespace Trellis {

void CameraPan::Init() {
    SubscribeToPointer(*this, &CameraPan::InputManager_OnPointerDown,
                       &CameraPan::InputManager_OnPointer);
    // Worked out once, so a lock changed after Init has no effect; _lockX alone gives (0, 1).
    _scale = {_lockX ? 0.0f : 1.0f, _lockY ? 0.0f : 1.0f};
}

void CameraPan::InputManager_OnPointerDown(glm::vec2 /*value*/) {
    _startPos = GetTransform().Position();
}

void CameraPan::InputManager_OnPointer(glm::vec2 /*value*/) {
    const glm::vec2 drag = InputManager::Instance().Pan() * _scale * _panPower;
    GetTransform().SetPosition(_startPos - Extension::Vector2Extensions::TopDown(drag));
}

}  // namespace Trellis
