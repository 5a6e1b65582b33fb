/*
 * Turns the objects built from a content file back into its normal-form JSON, writing values only
 * where they differ from a baseline. Write() makes a DocumentWriter, which first names every
 * object by its path and then walks the plan's roots recursively. An object the file describes
 * itself is compared with default values, a prefab instance with a fresh build of its prefab. The
 * plan's nodes and the object list are parallel, pre-order arrays, so one index selects both.
 * References, assets and enum values go through ReferenceNames, and its errors gain the object and
 * field on their way out through ChangedFields.
 */
#include "platform/content/detail/ContentWriter.h"

#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/content/AnchoredPlacement.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentError.h"
#include "platform/content/Template.h"
#include "platform/content/TemplatePlan.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform {
namespace {

using nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The content key of a component: its registered name, with "[n]" when it is the n-th (from 0)
// component of that type on its object. Empty for a type content cannot name.
std::string TypeKey(const ComponentRegistry& registry, const Component& component) {
    const ComponentType* type = registry.Find(typeid(component));
    if (!type) {
        return {};
    }
    // Only earlier components that map to the same registered type count. On an object holding A,
    // B, A, A the last one gets ordinal 2 and the key "A[2]", while the first stays plain "A".
    int ordinal = 0;
    for (const auto& owned : component.Object().Components()) {
        const Component& other = *owned;
        if (&other == &component) {
            break;
        }
        ordinal += registry.Find(typeid(other)) == type ? 1 : 0;
    }
    return ordinal == 0 ? type->Name() : type->Name() + "[" + std::to_string(ordinal) + "]";
}

// Only a Behaviour has an enabled flag. Other components count as enabled, so no difference is
// ever found for them.
bool IsEnabled(const Component& component) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return !behaviour || behaviour->Enabled();
}

// Names the objects that reference fields point at: by path from the file's roots when
// writing, by position inside a prefab instance when an instance is compared with its prefab.
class ReferenceNames final : public FieldOutput {
public:
    // Keeps pointers to both arguments, so they must outlive this object and its copies. A copy
    // duplicates the name map but shares these two.
    ReferenceNames(const ComponentRegistry& registry, const std::string& file)
        : _registry(&registry), _file(&file) {}

    // Naming an object again replaces its earlier name. WriteInstance relies on this when it
    // overlays positions on a copy of the paths.
    void Name(const SceneObject& object, std::string name) { _names[&object] = std::move(name); }

    json ObjectReference(const SceneObject* object) override {
        return object ? json(NameOf(*object)) : json(nullptr);
    }

    json ComponentReference(const Component* component) override {
        if (!component) {
            return nullptr;
        }
        // An empty key means the component's type is not registered. Writing stops there, because
        // a reference without a type could not be read back.
        const std::string key = TypeKey(*_registry, *component);
        if (key.empty()) {
            Fail("it refers to a component of a type that content cannot name");
        }
        return {{"path", NameOf(component->Object())}, {"type", key}};
    }

    json TemplateName(const Template* source) override {
        return source ? json(source->File()) : json(nullptr);
    }

    json AssetName(std::type_index kind, const void* asset) override {
        if (!asset) {
            return nullptr;
        }
        // Null was handled above, so a missing name here means a live asset that the table does
        // not list.
        const std::string* name = _registry->Assets().NameOf(kind, asset);
        if (!name) {
            Fail("it holds a " + _registry->Assets().KindName(kind) +
                 " that has no name in the asset table");
        }
        return *name;
    }

    json EnumName(std::type_index type, std::int64_t value) override {
        // An unregistered enum and a value without a name both end in a null name and so give the
        // same error.
        const EnumType* values = _registry->FindEnum(type);
        const std::string* name = values ? values->NameOf(value) : nullptr;
        if (!name) {
            Fail("it holds the value " + std::to_string(value) + ", which has no name in its enum");
        }
        return *name;
    }

private:
    const std::string& NameOf(const SceneObject& object) const {
        const auto it = _names.find(&object);
        if (it == _names.end()) {
            Fail("it refers to object '" + object.Name() + "', which is not part of this file");
        }
        return it->second;
    }

    [[noreturn]] void Fail(const std::string& message) const {
        // The pointer is left empty because this class does not know which field is being written.
        // ChangedFields catches the error and adds object, type and field.
        throw ContentError(*_file, "", message);
    }

    const ComponentRegistry* _registry;
    const std::string* _file;
    std::unordered_map<const SceneObject*, std::string> _names;
};

bool IsAnchored(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        // The cast asks for an interface, so any component type that implements it counts,
        // whatever its own class.
        if (dynamic_cast<const IAnchoredPlacement*>(component.get())) {
            return true;
        }
    }
    return false;
}

// A component placed by an anchored position (a UI rectangle) writes the object's x and y in
// its own field, relative to its anchors. Writing them in the placement too would place the
// object twice on the next load: the rectangle keeps the loaded position as its anchored one.
ObjectPlacement PlacementOf(const SceneObject& object) {
    const Transform& transform = object.GetTransform();
    glm::vec3 position = transform.LocalPosition();
    if (IsAnchored(object)) {
        // Only z stays in the placement: a local position of (120, 40, 5) is compared and written
        // as (0, 0, 5). Instance and prefab copy both pass through here, so a moved rectangle
        // shows up in its own field and not as a changed position.
        position = {0.0f, 0.0f, position.z};
    }
    return {object.Name(),
            object.Tag(),
            object.ActiveSelf(),
            position,
            transform.LocalRotation(),
            transform.LocalScale()};
}

OrderedJson Vector(const glm::vec3& v) {
    // FieldOutput::Float returns the unordered json type, so the number is taken out before it
    // goes into an ordered array.
    return OrderedJson::array({FieldOutput::Float(v.x).get<double>(),
                               FieldOutput::Float(v.y).get<double>(),
                               FieldOutput::Float(v.z).get<double>()});
}

// As the file wrote it while the rotation is the planned one; otherwise from the quaternion,
// rounded so that float noise of the conversion does not reach the file.
glm::vec3 EulerDegrees(const glm::quat& rotation, const PlanNode& planned) {
    // Many Euler triples describe one rotation, and converting back may pick another than the file
    // used. The exact comparison keeps an unchanged rotation's text stable.
    if (rotation == planned.rotation) {
        return planned.eulerDegrees;
    }
    glm::vec3 degrees = Transform::ToEulerDegrees(rotation);
    for (glm::length_t i = 0; i < 3; ++i) {
        // Keeps four decimals: 89.99999 becomes 899999.9, rounds to 900000 and is written as 90.
        degrees[i] = std::round(degrees[i] * 1e4f) / 1e4f;
    }
    return degrees;
}

// Writes a key only where `now` differs exactly from `base`, which is the defaults for an object
// of the file and the prefab copy for one inside an instance. The ordered JSON keeps insertion
// order, so the order of these tests is the key order in the file.
void WritePlacement(OrderedJson& out, const ObjectPlacement& now, const ObjectPlacement& base,
                    const PlanNode& planned) {
    if (now.name != base.name) {
        out["name"] = now.name;
    }
    if (now.tag != base.tag) {
        out["tag"] = now.tag;
    }
    if (now.active != base.active) {
        out["active"] = now.active;
    }
    if (now.position != base.position) {
        out["position"] = Vector(now.position);
    }
    if (now.rotation != base.rotation) {
        out["rotation"] = Vector(EulerDegrees(now.rotation, planned));
    }
    if (now.scale != base.scale) {
        out["scale"] = Vector(now.scale);
    }
}

// One document: every object of the build named by its path, prefab copies made on demand.
class DocumentWriter {
public:
    // Stores references and a span, so the registry, builder, plan and object array must outlive
    // the writer. Object i must be the one built from plan node i. All paths are named here
    // because a field written early may refer to an object that comes later.
    DocumentWriter(const ComponentRegistry& registry, const ContentWriter::Builder& buildPrefab,
                   const TemplatePlan& plan, std::span<SceneObject* const> objects)
        : _registry(registry),
          _buildPrefab(buildPrefab),
          _plan(plan),
          _objects(objects),
          _paths(registry, plan.file) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            _paths.Name(*objects[i], PathOf(static_cast<int>(i)));
        }
    }

    OrderedJson Document() {
        OrderedJson roots = OrderedJson::array();
        for (const int root : _plan.roots) {
            roots.push_back(WriteNode(root));
        }
        OrderedJson document;
        document["objects"] = std::move(roots);
        return document;
    }

private:
    const PlanNode& Node(int index) const { return _plan.nodes[static_cast<std::size_t>(index)]; }
    SceneObject& Object(int index) const { return *_objects[static_cast<std::size_t>(index)]; }
    // Component c of a live object must belong to component c of its plan node; the index is not
    // checked here.
    const Component& ComponentOf(int index, std::size_t component) const {
        return *Object(index).Components()[component];
    }

    std::string PathOf(int index) const {
        std::string path = Object(index).Name();
        // Walks up until the parent index is negative, putting each name in front: "Cup", then
        // "Board/Cup", then "Level/Board/Cup". The live names are used, so a renamed object
        // appears under its new name.
        for (int at = Node(index).parent; at >= 0; at = Node(at).parent) {
            path.insert(0, "/").insert(0, Object(at).Name());
        }
        return path;
    }

    // Override entries are applied in order: a node's ancestors carry the names that earlier
    // entries gave them, the node itself still has its prefab name (its own entry renames it).
    std::string PathInInstance(int start, int index, std::span<SceneObject* const> copy) const {
        std::string path = copy[static_cast<std::size_t>(index - start)]->Name();
        // Stops below the instance root, whose name is not part of the path. With an instance at
        // node 10 and node 12 under node 11, the result is the name of node 11, a slash and the
        // name of copy[2]. The index must lie below `start`: for `start` itself the walk would
        // pass the root without meeting it.
        for (int at = Node(index).parent; at != start; at = Node(at).parent) {
            path.insert(0, "/").insert(0, Object(at).Name());
        }
        return path;
    }

    [[noreturn]] void Fail(int index, const std::string& message) const {
        throw ContentError(_plan.file, "", "object '" + PathOf(index) + "', " + message);
    }

    // Makes one default component per type on first use and keeps it for the whole document. The
    // returned reference stays valid as the map grows, since the component lives on the heap.
    const Component& Default(const ComponentType& type) {
        std::unique_ptr<Component>& made = _defaults[&type];
        if (!made) {
            made = type.Create();
        }
        return *made;
    }

    OrderedJson WriteNode(int index) {
        return Node(index).instanceOf ? WriteInstance(index) : WriteOwnNode(index);
    }

    OrderedJson WriteOwnNode(int index) {
        const ObjectPlacement now = PlacementOf(Object(index));
        OrderedJson out;
        out["name"] = now.name;
        // The base is given the object's own name, so the name written just above is not compared
        // again and the other keys are measured against the defaults.
        WritePlacement(out, now, ObjectPlacement{.name = now.name}, Node(index));
        OrderedJson components = OrderedJson::array();
        for (std::size_t c = 0; c < Node(index).components.size(); ++c) {
            components.push_back(WriteOwnComponent(index, c));
        }
        if (!components.empty()) {
            out["components"] = std::move(components);
        }
        OrderedJson children = OrderedJson::array();
        // In pre-order the first child follows its parent, and `end` is one past a node's subtree,
        // so each step lands on the next sibling. If node 4 ends at 9 and its child 5 ends at 7,
        // the loop visits 5 and 7.
        for (int child = index + 1; child < Node(index).end; child = Node(child).end) {
            children.push_back(WriteNode(child));
        }
        if (!children.empty()) {
            out["children"] = std::move(children);
        }
        return out;
    }

    OrderedJson WriteOwnComponent(int index, std::size_t component) {
        const ComponentType& type = *Node(index).components[component].type;
        const Component& live = ComponentOf(index, component);
        OrderedJson out;
        out["type"] = type.Name();
        // Enabled is the default state, so only the disabled one is written.
        if (!IsEnabled(live)) {
            out["enabled"] = false;
        }
        // Both sides use file paths here, which also tells ChangedFields that the compared value
        // can be written as it is.
        OrderedJson fields = ChangedFields(index, type, live, Default(type), _paths, _paths);
        if (!fields.empty()) {
            out["fields"] = std::move(fields);
        }
        return out;
    }

    // An instance is the prefab plus what differs from a fresh (validated) copy of it. Inside
    // the instance, references are compared by position, since the copy has other paths.
    OrderedJson WriteInstance(int start) {
        const Template& prefab = *Node(start).instanceOf;
        const std::vector<SceneObject*> copy = _buildPrefab(prefab.Plan());
        ReferenceNames inCopy(_registry, _plan.file);
        // Starts from the file's paths, so objects outside the instance keep theirs. A reference
        // that leaves the instance therefore never equals a position and is written as an
        // override.
        ReferenceNames inInstance = _paths;
        for (std::size_t k = 0; k < copy.size(); ++k) {
            // Copy object k and node start + k get the same name. A field pointing at the third
            // object reads "@2" on both sides and counts as unchanged, although the two paths
            // differ.
            inCopy.Name(*copy[k], "@" + std::to_string(k));
            inInstance.Name(Object(start + static_cast<int>(k)), "@" + std::to_string(k));
        }
        OrderedJson out;
        out["prefab"] = prefab.File();
        // The root's placement goes on the instance itself, which is why the override loop skips
        // it for k == 0.
        WritePlacement(out, PlacementOf(Object(start)), PlacementOf(*copy.front()), Node(start));
        OrderedJson added = OrderedJson::array();
        // The prefab's components come first in the list. If its root has two and the plan has
        // three, only index 2 is an addition.
        for (std::size_t c = copy.front()->Components().size(); c < Node(start).components.size();
             ++c) {
            added.push_back(WriteOwnComponent(start, c));
        }
        if (!added.empty()) {
            out["components"] = std::move(added);
        }
        OrderedJson overrides = OrderedJson::array();
        // Pre-order puts an ancestor's entry before those of its descendants, which PathInInstance
        // depends on when it uses the ancestors' new names.
        for (std::size_t k = 0; k < copy.size(); ++k) {
            const int index = start + static_cast<int>(k);
            OrderedJson entry;
            entry["path"] = k == 0 ? std::string() : PathInInstance(start, index, copy);
            if (k > 0) {
                WritePlacement(entry, PlacementOf(Object(index)), PlacementOf(*copy[k]),
                               Node(index));
            }
            OrderedJson components = ChangedComponents(index, *copy[k], inInstance, inCopy);
            if (!components.empty()) {
                entry["components"] = std::move(components);
            }
            // The path is always set, so an entry of size one holds no difference and is dropped.
            if (entry.size() > 1) {
                overrides.push_back(std::move(entry));
            }
        }
        if (!overrides.empty()) {
            out["overrides"] = std::move(overrides);
        }
        return out;
    }

    OrderedJson ChangedComponents(int index, const SceneObject& copy, ReferenceNames& inInstance,
                                  ReferenceNames& inCopy) {
        // Components the instance adds to its root come after the prefab's own and are written
        // whole, not as overrides.
        OrderedJson components = OrderedJson::object();
        const auto& planned = Node(index).components;
        for (std::size_t c = 0; c < copy.Components().size(); ++c) {
            const Component& live = ComponentOf(index, c);
            const Component& base = *copy.Components()[c];
            // Override entries carry only fields for a component, so a changed flag would be lost
            // silently. It is reported as an error instead.
            if (IsEnabled(live) != IsEnabled(base)) {
                Fail(index, planned[c].type->Name() +
                                ": OnValidate changed whether it is enabled, which a prefab "
                                "instance cannot override");
            }
            OrderedJson fields =
                ChangedFields(index, *planned[c].type, live, base, inInstance, inCopy);
            if (!fields.empty()) {
                // The key is counted on the live object. Added components sit after the prefab's,
                // so they do not shift the ordinals: the prefab's second A is "A[1]" either way.
                components[TypeKey(_registry, live)] = std::move(fields);
            }
        }
        return components;
    }

    // The fields of `live` whose values differ from `base`'s, written with paths.
    OrderedJson ChangedFields(int index, const ComponentType& type, const Component& live,
                              const Component& base, ReferenceNames& liveNames,
                              ReferenceNames& baseNames) {
        OrderedJson fields = OrderedJson::object();
        for (const FieldSpec& field : type.Fields()) {
            try {
                json value = field.write(live, liveNames);
                // The comparison is made on the JSON, each side with its own names, so values that
                // are written alike, such as 0 and -0 in a float, count as equal.
                if (value != field.write(base, baseNames)) {
                    // Positions like "@2" serve the comparison only and must not reach the file.
                    // Unless the value was already written with paths, it is written a second time
                    // with them.
                    fields[field.name] = &liveNames == &_paths ? value : field.write(live, _paths);
                }
            } catch (const ContentError& error) {
                Fail(index, type.Name() + "." + field.name + ": " + error.Message());
            }
        }
        return fields;
    }

    const ComponentRegistry& _registry;
    const ContentWriter::Builder& _buildPrefab;
    const TemplatePlan& _plan;
    std::span<SceneObject* const> _objects;
    ReferenceNames _paths;
    std::unordered_map<const ComponentType*, std::unique_ptr<Component>> _defaults;
};

}  // namespace

// The registry is kept by pointer and must outlive the writer, while the builder is moved in and
// owned.
ContentWriter::ContentWriter(const ComponentRegistry& registry, Builder buildPrefab)
    : _registry(&registry), _buildPrefab(std::move(buildPrefab)) {}

OrderedJson ContentWriter::Write(const TemplatePlan& plan,
                                 std::span<SceneObject* const> objects) const {
    // Each call gets its own DocumentWriter, so names and default components do not carry over
    // between documents. The plan and the objects need to live only for the call.
    return DocumentWriter(*_registry, _buildPrefab, plan, objects).Document();
}

}  // namespace Platform
