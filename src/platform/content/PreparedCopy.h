#pragma once

#include <cstddef>
#include <memory>

#include "platform/base/Ref.h"
#include "platform/content/detail/SceneBuild.h"

namespace Platform {

class SceneObject;
class Template;

/// A copy of a one-root template built ahead of need, a few objects a frame, as the last child
/// of `parent`, so that the frame which needs it pays only for waking it. Until taken, its root
/// is inactive: nothing in it wakes, updates, draws or is found among the active objects.
///
/// Take() finishes the build and wakes the copy inside one activation batch, so Awake and
/// OnEnable run as Instantiate runs them, and returns the root Instantiate would return.
/// A copy dropped untaken is destroyed at the end of the frame; nothing in it ever ran.
/// Main thread only.
class PreparedCopy {
public:
    PreparedCopy(std::shared_ptr<const Template> source, SceneObject& parent);
    ~PreparedCopy();
    PreparedCopy(const PreparedCopy&) = delete;
    PreparedCopy& operator=(const PreparedCopy&) = delete;

    [[nodiscard]] const Template& Source() const { return _build.Source(); }
    /// Takes up to `steps` more steps (one object created, or one object's fields set); true
    /// once only waking remains. Does nothing once the copy is not Intact(). If a step throws,
    /// the partial copy is destroyed at once and the exception leaves; drop the copy then.
    bool Advance(std::size_t steps);
    /// False once its parent, or the copy itself, was destroyed by someone else.
    [[nodiscard]] bool Intact() const;
    /// Finishes and wakes the copy; the caller owns it from here. Call once, while Intact().
    SceneObject& Take();

private:
    [[nodiscard]] SceneObject* BuiltRoot() const;
    void DestroyPartial();

    SceneBuild _build;
    Ref<SceneObject> _root;
    bool _rootBuilt = false;
    bool _taken = false;
};

}  // namespace Platform
