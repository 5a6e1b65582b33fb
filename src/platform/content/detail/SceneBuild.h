#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/Ref.h"

namespace Platform {

class Scene;
class SceneObject;
class Template;

/// A scene file's objects built into a scene over several frames, so that no frame carries the
/// whole build: first every object with its components, then, once every object exists (so
/// references anywhere in the file resolve), the fields of each. The file's roots stay inactive
/// meanwhile, so nothing half-built wakes, updates or draws. Wake() then turns on the roots the
/// file has active inside one activation batch: Awake and OnEnable run across the whole scene in
/// execution order, then hierarchy order, exactly as for a scene built in one go.
///
/// Built under a `parent`, the file's roots become its last children instead (a template's copy
/// prepared ahead, PreparedCopy).
///
/// Main thread only. A step is one object created or one object's fields set. If a step throws
/// (a field that cannot be set), the caller unloads the scene or destroys the roots; nothing has
/// woken by then.
class SceneBuild {
public:
    /// `source` is a loaded scene file; `scene` is empty and outlives the build, or is unloaded
    /// (the build then stops). With a `parent` (in `scene`), the build stops when it goes.
    SceneBuild(std::shared_ptr<const Template> source, Scene& scene, SceneObject* parent = nullptr);

    /// Takes up to `steps` more steps; true when every step is taken and Wake() remains.
    bool Advance(std::size_t steps);
    /// Steps taken out of all steps, from 0 to 1.
    [[nodiscard]] float Fraction() const;
    /// Activates the file's active roots. Call once, after Advance returned true.
    void Wake();
    /// False once the scene was unloaded under the build, or its parent destroyed.
    [[nodiscard]] bool SceneAlive() const;
    /// The built object of plan node `index` (null before it is created).
    [[nodiscard]] SceneObject* ObjectAt(std::size_t index) const { return _objects[index]; }
    [[nodiscard]] const Template& Source() const { return *_source; }

private:
    [[nodiscard]] std::size_t NodeCount() const { return _objects.size(); }
    void CreateNext();
    void SetNextFields();

    std::shared_ptr<const Template> _source;
    Ref<Scene> _scene;
    Ref<SceneObject> _parent;
    bool _underParent = false;
    std::vector<SceneObject*> _objects;  // of each plan node, in plan order
    std::size_t _created = 0;
    std::size_t _fieldsSet = 0;
};

}  // namespace Platform
