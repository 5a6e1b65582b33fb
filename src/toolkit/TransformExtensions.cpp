/*
 * Finds a transform by object name within a subtree, and applies bulk operations to a transform's
 * direct children. Both search orders rest on one breadth-first routine, which the depth-first
 * variant runs on one child's subtree after another. The bulk operations first copy the child list
 * and then walk the copy, so they may change the hierarchy as they go.
 */
#include "toolkit/TransformExtensions.h"

#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/base/Random.h"
#include "platform/scene/Engine.h"

namespace Trellis::Extension {
namespace {

Platform::Transform& ChildOf(const Platform::Transform& parent, std::size_t index) {
    return parent.Object().Child(index).GetTransform();
}

// The queue holds transforms discovered but not yet tested. Taking from the front and adding at
// the back finishes one level before the next: for a root R with children A and B, where A has a
// child C, the order is R, A, B, C.
Platform::Transform* BreadthFirst(Platform::Transform& root, std::string_view name) {
    std::deque<Platform::Transform*> queue{&root};
    while (!queue.empty()) {
        Platform::Transform* current = queue.front();
        queue.pop_front();
        if (current->Object().Name() == name) {
            return current;
        }
        for (std::size_t i = 0; i < current->Object().ChildCount(); ++i) {
            queue.push_back(&ChildOf(*current, i));
        }
    }
    return nullptr;
}

// Suppose A and B are the children, A has a child named "X", and B itself is named "X". This
// search returns A's child, while BreadthFirst from the parent would return B.
Platform::Transform* ChildrenFirst(const Platform::Transform& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.Object().ChildCount(); ++i) {
        Platform::Transform& child = ChildOf(parent, i);
        if (child.Object().Name() == name) {
            return &child;
        }
        // The child is tested a second time here, as the root of the search. It has already
        // failed, so only its descendants can match.
        if (Platform::Transform* found = BreadthFirst(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Direct children only, as non-owning pointers in child order.
std::vector<Platform::SceneObject*> ChildObjects(const Platform::Transform& transform) {
    std::vector<Platform::SceneObject*> children;
    for (std::size_t i = 0; i < transform.Object().ChildCount(); ++i) {
        children.push_back(&transform.Object().Child(i));
    }
    return children;
}

}  // namespace

Platform::Transform* TransformExtensions::FindDeepChild(Platform::Transform& aParent,
                                                        std::string_view aName,
                                                        GraphSearchType type) {
    return type == GraphSearchType::DepthFirstSearch ? ChildrenFirst(aParent, aName)
                                                     : BreadthFirst(aParent, aName);
}

void TransformExtensions::DestroyAllChildren(Platform::Transform& transform) {
    for (Platform::SceneObject* child : ChildObjects(transform)) {
        Platform::Engine::Get().Destroy(*child);
    }
}

void TransformExtensions::DestroyImmediateAllChildren(Platform::Transform& transform) {
    // Taken before the first destruction: the child list shrinks as each one goes.
    for (Platform::SceneObject* child : ChildObjects(transform)) {
        Platform::Engine::Get().DestroyImmediate(*child);
    }
}

void TransformExtensions::DisableAllChildren(Platform::Transform& transform) {
    for (Platform::SceneObject* child : ChildObjects(transform)) {
        child->SetActive(false);
    }
}

Platform::Transform& TransformExtensions::GetRandomChild(Platform::Transform& transform) {
    const auto count = static_cast<int>(transform.Object().ChildCount());
    if (count == 0) {
        throw std::out_of_range("GetRandomChild: " + transform.Object().Path() + " has no child");
    }
    // The upper bound is exclusive, so three children give an index of 0, 1 or 2; the check above
    // rules out an empty range.
    return ChildOf(transform, static_cast<std::size_t>(Platform::Random::Range(0, count)));
}

}  // namespace Trellis::Extension
