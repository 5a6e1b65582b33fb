#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/ComponentRegistry.h"

namespace Platform {

class Template;

/// One component of a planned object: its type, enabled flag and a setter per registered field
/// (empty setters keep the default value).
struct PlanComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    // Indexed like type->Fields(). `bases` says which file's node numbering a setter's
    // references use: the offset of that file's nodes in this plan.
    std::vector<FieldSetter> setters;
    std::vector<int> bases;
};

/// What an object is besides its components and children. The defaults are a new object's,
/// and what a file leaves out.
struct ObjectPlacement {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

/// One object of a planned build, in pre-order.
struct PlanNode : ObjectPlacement {
    // The Euler degrees the rotation was written as, so the normaliser writes back what the
    // designer wrote instead of a round trip through the quaternion.
    glm::vec3 eulerDegrees{0.0f};
    int parent = -1;  // index in TemplatePlan::nodes, -1 for a root
    int end = 0;      // one past the last node of this node's subtree
    std::vector<PlanComponent> components;
    // Set on the root of a prefab instance written in this file (the normaliser writes it back
    // as an instance); null inside the instance, nested instances included.
    std::shared_ptr<const Template> instanceOf;
};

/// Everything needed to build copies of a file, decided once at load time.
struct TemplatePlan {
    std::string file;
    std::vector<PlanNode> nodes;  // pre-order, each subtree contiguous
    std::vector<int> roots;
};

/// Builds the plan's roots under `parent` (or as roots of `scene` when parent is null) inside
/// one activation batch; returns the built object of every node, in plan order. On an
/// exception the partial build is destroyed first.
class Scene;
std::vector<SceneObject*> BuildPlan(const TemplatePlan& plan, Scene& scene, SceneObject* parent);

}  // namespace Platform
