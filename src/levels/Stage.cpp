/*
 * Shows or hides a stage by switching its whole scene object.
 */
#include "levels/Stage.h"

#include "platform/scene/SceneObject.h"

namespace Trellis {

void Stage::SetActive(bool active) {
    Object().SetActive(active);
}

}  // namespace Trellis
