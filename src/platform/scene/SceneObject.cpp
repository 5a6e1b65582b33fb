/*
 * Keeps the object tree: ownership, sibling order and active state. Moving an object takes its
 * unique_ptr out of the old sibling list and puts it into the new one, and the kept active state
 * is refreshed down the subtree. Behaviours are woken or disabled through the current Engine;
 * without one only the flags change. The downward walks share VisitWhile, which skips inactive
 * branches and can stop early.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace Platform {

SceneObject::SceneObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

// Children first, then components: a component's destructor may still look at its object.
SceneObject::~SceneObject() {
    _children.clear();
    _components.clear();
}

void SceneObject::RefreshActiveInHierarchy() {
    // Reads the parent's kept flag, so the parent must be refreshed before its children. Under an
    // inactive parent the result stays false whatever the own flag says, and the walk ends here.
    const bool active = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) {
        return;  // the subtree below already agrees
    }
    _activeInHierarchy = active;
    for (const auto& child : _children) {
        child->RefreshActiveInHierarchy();
    }
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active || _retired) {
        return;
    }
    const bool parentActive = !_parent || _parent->ActiveInHierarchy();
    if (!active && parentActive) {
        // OnDisable runs while the object still reads as active, as its last frame.
        DeactivateHierarchy();
    }
    // Both flags are set before activation, since the walk in ActivateHierarchy skips an object
    // whose own flag is off.
    _activeSelf = active;
    RefreshActiveInHierarchy();
    if (active && parentActive) {
        ActivateHierarchy();
    }
}

void SceneObject::ActivateHierarchy() {
    Engine* engine = Engine::Current();
    if (!engine) {
        return;
    }
    // The batch stays open for the whole walk, so Awake waits until the subtree has been gone
    // through.
    Engine::ActivationBatch batch(*engine);
    Visit(false, [engine](const SceneObject& o) {
        for (const auto& component : o._components) {
            if (auto* behaviour = component->AsBehaviour()) {
                engine->RequestAwake(*behaviour);
            }
        }
    });
}

void SceneObject::DeactivateHierarchy() {
    if (Engine* engine = Engine::Current()) {
        engine->DisableSubtree(*this);
    }
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    return _parent ? _parent->_children : _scene->_roots;
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    if (_retired) {
        return;  // a retired root has no sibling list of its scene to move in
    }
    auto& siblings = SiblingList();
    // The index counts positions after removal: in A, B, C, moving A to 2 leaves B, C and gives B,
    // C, A. SetAsLastSibling passes 3 here, which is clamped to 2.
    auto self = DetachFromParent();
    const auto at =
        std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + at, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    auto& siblings = SiblingList();
    // From the back: a tree freed children first takes each from the end of its list.
    const auto found = std::find_if(siblings.rbegin(), siblings.rend(),
                                    [this](const auto& sibling) { return sibling.get() == this; });
    assert(found != siblings.rend() && "an object is always in its parent's (or scene's) list");
    // base() points one past the element found, so one step back gives the element itself; for the
    // last sibling base() is end().
    const auto it = std::prev(found.base());
    // Moving out first leaves a null slot, so erase does not destroy the object. _parent is left
    // for the caller to change.
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    assert((!parent || !parent->IsChildOf(*this)) &&
           "SetParent: an object cannot go under its own subtree");
    if (parent == _parent || _retired) {
        return;
    }
    // Read under the old parent; the placement can then be put back and the active states compared
    // after the move.
    const bool wasActive = ActiveInHierarchy();
    const glm::vec3 position = _transform.Position();
    const glm::quat rotation = _transform.Rotation();
    const glm::vec3 scale = _transform.LossyScale();

    // Must come before _parent and _scene change, as SiblingList finds the old list through them.
    std::unique_ptr<SceneObject> self = DetachFromParent();
    _parent = parent;
    RefreshActiveInHierarchy();
    _transform.Touch();
    if (parent) {
        AssignScene(*parent->_scene);
        parent->_children.push_back(std::move(self));
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        _transform.SetWorldPlacement(position, rotation, scale);
    }

    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive) {
        // Moving under an inactive parent counts as deactivation.
        DeactivateHierarchy();
    } else if (!wasActive && isActive) {
        ActivateHierarchy();
    }
}

void SceneObject::AssignScene(Scene& scene) {
    _scene = &scene;
    for (const auto& child : _children) {
        child->AssignScene(scene);
    }
}

SceneObject& SceneObject::CreateChild(std::string name) {
    _children.push_back(std::make_unique<SceneObject>(std::move(name), *_scene));
    SceneObject& child = *_children.back();
    child._parent = this;
    // A new object starts out as active in the hierarchy, which does not hold under an inactive
    // parent.
    child._activeInHierarchy = _activeInHierarchy;
    return child;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    // For "Board/Row 2/Cup" the rounds look for Board, Row 2 and Cup. An empty path gives this
    // object, one trailing slash is ignored, and the first child of a name is taken without trying
    // its namesakes.
    while (current && !path.empty()) {
        const std::size_t slash = path.find('/');
        current = current->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    // Set before the wake request, since Awake may use GetComponent, which goes through _object.
    component->_object = this;
    _components.push_back(std::move(component));
    Component& added = *_components.back();
    if (auto* behaviour = added.AsBehaviour(); behaviour && ActiveInHierarchy()) {
        if (Engine* engine = Engine::Current()) {
            engine->RequestAwake(*behaviour);
        }
    }
    return added;
}

void SceneObject::Visit(bool includeInactive,
                        const std::function<void(const SceneObject&)>& visit) const {
    VisitWhile(includeInactive, [&visit](const SceneObject& o) {
        visit(o);
        return true;
    });
}

bool SceneObject::VisitWhile(bool includeInactive,
                             const std::function<bool(const SceneObject&)>& visit) const {
    // The own flag is enough on the way down, since an inactive object closes its branch;
    // ancestors of the starting object are not checked. Returning true lets the walk go on with
    // the siblings.
    if (!includeInactive && !_activeSelf) {
        return true;
    }
    if (!visit(*this)) {
        return false;
    }
    // Index loop: a visitor may add children (they are visited too), never remove them.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (!_children[i]->VisitWhile(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

}  // namespace Platform
