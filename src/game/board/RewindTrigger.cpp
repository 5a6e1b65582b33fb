/*
 * Passes cups that enter the volume to the linked controller under this volume's number.
 */
#include "game/board/RewindTrigger.h"

#include "game/board/Coffee.h"
#include "game/board/RewindController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {

void RewindTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (!rewindController || !other.Object().CompareTag("Coffee")) {
        return;
    }
    // The tag does not guarantee the component, so the result is checked before use.
    Coffee* coffee = other.Object().GetComponent<Coffee>();
    if (!coffee) {
        return;
    }
    rewindController->Record(triggerId, *coffee);
}

}  // namespace Brewline
