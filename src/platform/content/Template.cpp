/*
 * Turns a template's plan into live objects in two passes: one creates each object with its
 * transform, flags and components, the other fills in component fields. Instantiate runs both at
 * once through BuildPlan, inside one activation batch. The functions that handle a single node are
 * separate, so a build spread over frames can call them too. Both passes share the objects vector,
 * which is indexed like the plan's nodes.
 */
#include "platform/content/Template.h"

#include <cassert>

#include "platform/content/TemplatePlan.h"
#include "platform/content/detail/PlanSteps.h"
#include "platform/scene/Engine.h"

namespace Platform {

SceneObject& CreatePlannedObject(const PlanNode& node, bool active, Scene& scene,
                                 SceneObject* parent) {
    // With a parent given, the scene argument is not used.
    SceneObject& object = parent ? parent->CreateChild(node.name) : scene.CreateObject(node.name);
    object.SetTag(node.tag);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.position);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);
    // Before the components are added, so an inactive object asks for no Awake.
    object.SetActive(active);
    for (const PlanComponent& planned : node.components) {
        Component& component = object.AddComponent(planned.type->Create());
        // Only behaviours carry an enabled flag, so the planned one is ignored for other
        // components.
        if (auto* behaviour = component.AsBehaviour(); behaviour && !planned.enabled) {
            behaviour->SetEnabled(false);
        }
    }
    return object;
}

void SetPlannedFields(const TemplatePlan& plan, std::size_t index,
                      const std::vector<SceneObject*>& objects) {
    // Planned and real components are paired by position, so nothing may add, remove or reorder an
    // object's components between its creation and this call.
    const auto& components = objects[index]->Components();
    const auto& planned = plan.nodes[index].components;
    for (std::size_t c = 0; c < planned.size(); ++c) {
        for (std::size_t f = 0; f < planned[c].setters.size(); ++f) {
            // A field with an empty setter keeps the value its component was created with.
            if (planned[c].setters[f]) {
                planned[c].setters[f](*components[c], BuildScope(objects, planned[c].bases[f]));
            }
        }
    }
}

namespace {

void CreateObjects(const TemplatePlan& plan, Scene& scene, SceneObject* parent,
                   std::vector<SceneObject*>& objects, std::vector<Ref<SceneObject>>& roots) {
    for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& node = plan.nodes[i];
        // Relies on the plan listing parents before children. The entry of a parent not created
        // yet would still be null, and the child would land at the top of the scene.
        SceneObject* under =
            node.parent < 0 ? parent : objects[static_cast<std::size_t>(node.parent)];
        objects[i] = &CreatePlannedObject(node, node.active, scene, under);
        if (node.parent < 0) {
            // Recorded as soon as it is returned, so a throw at a later node still finds this root
            // for cleanup; its children go with it.
            roots.emplace_back(*objects[i]);
        }
    }
}

// After every object exists, so references anywhere in the copy resolve.
void SetFields(const TemplatePlan& plan, const std::vector<SceneObject*>& objects) {
    for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
        SetPlannedFields(plan, i, objects);
    }
}

}  // namespace

Template::Template(std::string file) : _file(std::move(file)) {}

Template::~Template() = default;

const std::string& Template::File() const {
    return _file;
}

std::size_t Template::ObjectCount() const {
    return _plan ? _plan->nodes.size() : 0;
}

std::size_t Template::RootCount() const {
    return _plan ? _plan->roots.size() : 0;
}

std::vector<SceneObject*> BuildPlan(const TemplatePlan& plan, Scene& scene, SceneObject* parent) {
    Engine& engine = Engine::Get();
    // Opened before either pass and closed on return, so Awake finds the whole copy with its
    // fields set.
    Engine::ActivationBatch batch(engine);
    std::vector<SceneObject*> objects(plan.nodes.size(), nullptr);
    std::vector<Ref<SceneObject>> roots;
    try {
        CreateObjects(plan, scene, parent, objects, roots);
        SetFields(plan, objects);
    } catch (...) {
        // Inside the batch: nothing has woken yet, so destroying runs no lifecycle call.
        for (const Ref<SceneObject>& root : roots) {
            if (SceneObject* object = root.Get()) {
                engine.DestroyImmediate(*object);
            }
        }
        throw;
    }
    return objects;
}

SceneObject& Instantiate(const Template& source, SceneObject* parent) {
    assert(source.IsLoaded() &&
           "Instantiate: the template is still loading (a template cannot build itself while it "
           "loads)");
    assert(source.RootCount() == 1 &&
           "Instantiate takes one-root templates; load scenes with ContentLibrary::LoadScene");
    Scene& scene = parent ? parent->GetScene() : Engine::Get().ActiveScene();
    // The first object is the root: parents come before children, so node 0 cannot have a parent
    // within the plan.
    return *BuildPlan(source.Plan(), scene, parent).front();
}

}  // namespace Platform
