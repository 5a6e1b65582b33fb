/*
 * Builds a template copy in slices beneath an existing parent, then hands it over awake. Advance
 * forwards its steps to a SceneBuild and keeps a Ref to the root once that exists, so later calls
 * can tell whether the copy was destroyed meanwhile. Take runs the remaining steps, wakes the copy
 * and gives up ownership; before that, the destructor destroys the root.
 */
#include "platform/content/PreparedCopy.h"

#include <cassert>
#include <limits>
#include <utility>

#include "platform/content/Template.h"
#include "platform/content/TemplatePlan.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

PreparedCopy::PreparedCopy(std::shared_ptr<const Template> source, SceneObject& parent)
    : _build(std::move(source), parent.GetScene(), &parent) {
    assert(Source().IsLoaded() && Source().RootCount() == 1 &&
           "PreparedCopy takes loaded one-root templates");
}

PreparedCopy::~PreparedCopy() {
    if (SceneObject* root = _root.Get(); root && !_taken) {
        Engine::Get().Destroy(*root);
    }
}

SceneObject* PreparedCopy::BuiltRoot() const {
    return _build.ObjectAt(static_cast<std::size_t>(Source().Plan().roots.front()));
}

bool PreparedCopy::Intact() const {
    return _build.SceneAlive() && (!_rootBuilt || _root.IsAlive());
}

bool PreparedCopy::Advance(std::size_t steps) {
    if (!Intact()) {
        return false;
    }
    try {
        const bool done = _build.Advance(steps);
        // _rootBuilt tells a root not created yet from one destroyed since: _root is null in both
        // cases, but only the second ends Intact.
        if (!_rootBuilt && BuiltRoot()) {
            _root = BuiltRoot();
            _rootBuilt = true;
        }
        return done;
    } catch (...) {
        DestroyPartial();
        throw;
    }
}

// Nothing in it has woken, so destroying it runs no lifecycle call.
void PreparedCopy::DestroyPartial() {
    // Asks the build, not _root: if the first Advance creates the root and throws on a later step,
    // _root has not been assigned yet.
    if (SceneObject* root = BuiltRoot()) {
        Engine::Get().DestroyImmediate(*root);
    }
    _root = Ref<SceneObject>();
}

SceneObject& PreparedCopy::Take() {
    assert(!_taken && Intact() && "PreparedCopy::Take: once, while the parent stands");
    Advance(std::numeric_limits<std::size_t>::max());
    _build.Wake();
    _taken = true;
    return *_root.Get();
}

}  // namespace Platform
