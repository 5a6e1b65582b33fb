/*
 * Reaches the transform through the owning object, so the component must be attached, and names
 * the dynamic type.
 */
#include "platform/scene/Component.h"

#include <typeinfo>

#include "platform/base/TypeName.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

std::string Component::TypeName() const {
    return TypeNameOf(typeid(*this));
}

}  // namespace Platform
