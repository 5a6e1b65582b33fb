#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

class ComponentRegistry;
class SceneObject;
struct TemplatePlan;

/// Writes built objects back as a content document, in the file format that ContentLibrary
/// reads: own objects with the values they hold now, prefab instances as the prefab's file name
/// plus what differs from a fresh copy of that prefab (and the components an instance adds to
/// its root, whole). Values equal to the defaults (a
/// component's freshly constructed fields, tag "Untagged", active, origin, no rotation, unit
/// scale, enabled) are left out, so equal content always reads the same. Internal to
/// platform/content; the content tool reaches it through NormaliseContentFile.
class ContentWriter {
public:
    /// Builds a copy of a plan where no behaviour wakes, runs the copy's OnValidate, and
    /// returns its objects in plan order. The copies must outlive the writer's Write call.
    using Builder = std::function<std::vector<SceneObject*>(const TemplatePlan&)>;

    /// `registry` names the component types and enums; `buildPrefab` makes the copies that
    /// prefab instances are compared with.
    ContentWriter(const ComponentRegistry& registry, Builder buildPrefab);

    /// The document for `objects`, the built objects of `plan` in plan order. Throws
    /// ContentError (naming the plan's file and the object and field) when a value cannot be
    /// written: a reference to an object outside the build, an asset the asset table did not
    /// hand out, an enum value without a name, a changed enabled flag inside a prefab instance.
    [[nodiscard]] nlohmann::ordered_json Write(const TemplatePlan& plan,
                                               std::span<SceneObject* const> objects) const;

private:
    const ComponentRegistry* _registry;
    Builder _buildPrefab;
};

}  // namespace Platform
