#pragma once

#include <vector>

#include "platform/content/TemplatePlan.h"

namespace Platform {

class Scene;
class SceneObject;

/// The two steps of building one planned object, shared by the build in one go (BuildPlan) and
/// the scene build spread over frames (SceneBuild).

/// Creates the object of `node` under `parent` (a root of `scene` when null) with its components;
/// `active` is the object's own flag (a root held back while its scene builds starts inactive).
SceneObject& CreatePlannedObject(const PlanNode& node, bool active, Scene& scene,
                                 SceneObject* parent);
/// Sets the designer fields of node `index`'s components; every object of the build must exist.
void SetPlannedFields(const TemplatePlan& plan, std::size_t index,
                      const std::vector<SceneObject*>& objects);

}  // namespace Platform
