/*
 * Takes the character's local centre to world space through its object's transform.
 */
#include "platform/physics/CharacterController.h"

#include "platform/scene/SceneObject.h"

namespace Platform {

glm::vec3 CharacterController::WorldCenter() const {
    return GetTransform().TransformPoint(Center());
}

}  // namespace Platform
