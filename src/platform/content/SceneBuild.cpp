/*
 * Turns a template's plan into objects through a fixed number of small steps, so a caller can
 * spread the work over frames. The first pass creates one object per step, the second sets one
 * object's fields per step, and both walk the plan by index. Roots stay inactive throughout; Wake
 * then gives them their planned active flags and may run only after Advance has returned true.
 */
#include "platform/content/detail/SceneBuild.h"

#include <cassert>

#include "platform/content/Template.h"
#include "platform/content/TemplatePlan.h"
#include "platform/content/detail/PlanSteps.h"
#include "platform/scene/Engine.h"

namespace Platform {

SceneBuild::SceneBuild(std::shared_ptr<const Template> source, Scene& scene, SceneObject* parent)
    : _source(std::move(source)),
      _scene(scene),
      _parent(parent),
      _underParent(parent != nullptr),
      _objects(_source->Plan().nodes.size(), nullptr) {}

bool SceneBuild::SceneAlive() const {
    // _underParent records that a parent was given, because a null _parent alone could also mean a
    // build straight into the scene.
    return _scene.Get() != nullptr && (!_underParent || _parent.Get() != nullptr);
}

bool SceneBuild::Advance(std::size_t steps) {
    // Losing the scene or parent stops the loop with fields still unset, so the result stays false
    // however often it is called. An empty plan returns true at once.
    for (; steps > 0 && _fieldsSet < NodeCount() && SceneAlive(); --steps) {
        if (_created < NodeCount()) {
            CreateNext();
        } else {
            SetNextFields();
        }
    }
    return _fieldsSet == NodeCount();
}

float SceneBuild::Fraction() const {
    // Each node counts twice, once per pass: with 4 nodes, all created and 2 with fields set, the
    // result is 6 / 8 = 0.75.
    const std::size_t steps = 2 * NodeCount();
    return steps == 0 ? 1.0f
                      : static_cast<float>(_created + _fieldsSet) / static_cast<float>(steps);
}

void SceneBuild::CreateNext() {
    const PlanNode& node = _source->Plan().nodes[_created];
    SceneObject* parent =
        node.parent < 0 ? _parent.Get() : _objects[static_cast<std::size_t>(node.parent)];
    // A root waits inactive for Wake; below it the file's own flags hold.
    const bool active = node.parent >= 0 && node.active;
    _objects[_created] = &CreatePlannedObject(node, active, *_scene.Get(), parent);
    ++_created;
}

void SceneBuild::SetNextFields() {
    SetPlannedFields(_source->Plan(), _fieldsSet, _objects);
    ++_fieldsSet;
}

void SceneBuild::Wake() {
    assert(_fieldsSet == NodeCount() && "SceneBuild::Wake: Advance until it returns true first");
    if (!SceneAlive()) {
        return;
    }
    // The batch spans the whole loop, so no object wakes before the last root has its flag.
    Engine::ActivationBatch batch(Engine::Get());
    for (const int root : _source->Plan().roots) {
        const auto index = static_cast<std::size_t>(root);
        _objects[index]->SetActive(_source->Plan().nodes[index].active);
    }
}

}  // namespace Platform
