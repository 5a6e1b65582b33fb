/*
 * Turns the JSON text of a content file into a TemplatePlan, a flat list of nodes with components
 * and field setters. Fill runs two passes: ReadDocument walks the tree, copies prefab contents in
 * and queues each "fields" object in _pending; ReadFields then turns the queued values into
 * setters. The split lets a field refer to an object that stands later in the file or gets its
 * name from an override. Node indexes are positions in _plan->nodes, and -1 as a parent means the
 * top of the file. Errors leave as ContentError with the file and a JSON pointer, which is built
 * up on the way down.
 */
#include "platform/content/detail/ContentLoader.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/JsonRead.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Transform.h"

namespace Platform {
namespace {

using nlohmann::json;

// Escapes a key for use in a JSON pointer, where '/' separates the steps and '~' starts an escape.
// Going character by character keeps the '~' of a new "~1" from being escaped again: "a/b~c" gives
// "a~1b~0c".
std::string Escape(std::string_view key) {
    std::string escaped;
    for (const char c : key) {
        escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return escaped;
}

std::string Child(const std::string& pointer, std::string_view key) {
    return pointer + "/" + Escape(key);
}

std::string Child(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

std::string Join(std::initializer_list<std::string_view> words) {
    std::string joined;
    for (const std::string_view word : words) {
        joined += (joined.empty() ? "" : ", ") + std::string(word);
    }
    return joined;
}

std::string SyntaxMessage(const std::string& what) {
    // nlohmann says "[json.exception.parse_error.101] parse error at line 1, column 2: DETAIL".
    const std::size_t column = what.find("column ");
    const std::size_t detail = what.find(": ", column == std::string::npos ? 0 : column);
    return "JSON syntax error: " + (detail == std::string::npos ? what : what.substr(detail + 2));
}

// "Brewline::Coffee[1]" -> ("Brewline::Coffee", 1); no suffix means the first.
std::pair<std::string_view, std::size_t> SplitTypeKey(std::string_view key) {
    const std::size_t open = key.rfind('[');
    // The last test refuses empty brackets: for "A[]" open is 1 and the size 3, so 1 + 2 > 2
    // holds. For "A[1]" it is 3 > 3, which does not, and one digit is left.
    if (key.empty() || key.back() != ']' || open == std::string_view::npos ||
        open + 2 > key.size() - 1) {
        return {key, 0};
    }
    const std::string_view digits = key.substr(open + 1, key.size() - open - 2);
    // Six digits at most keep std::stoul below from overflowing, and the digit test keeps it from
    // throwing on other text or accepting a sign.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return {key, 0};
    }
    return {key.substr(0, open), static_cast<std::size_t>(std::stoul(std::string(digits)))};
}

}  // namespace

ContentLoader::ContentLoader(ContentLibrary& library, std::string file)
    : _library(library), _file(std::move(file)) {}

json ContentLoader::ParseJson(std::string_view text, const std::string& file, int maxDepth) {
    // Checked before the parse, in one pass: the library's callback parser is quadratic in the
    // number of siblings.
    if (FindTooDeep(text, maxDepth)) {
        throw ContentError(file, "", JsonTooDeep(maxDepth).what());
    }
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        // error.byte counts from 1 and may lie past the end when the text stops too early, hence
        // the subtraction and the clamp. `before` is then the text in front of the offending byte.
        const std::size_t end =
            std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
        const std::string_view before = text.substr(0, end);
        const auto line = 1 + std::count(before.begin(), before.end(), '\n');
        const std::size_t lineStart = before.rfind('\n');
        const auto column = end - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        throw ContentError(file, static_cast<int>(line), static_cast<int>(column),
                           SyntaxMessage(error.what()));
    } catch (const json::exception& error) {
        throw ContentError(file, "", SyntaxMessage(error.what()));
    }
}

// Gives one spelling with forward slashes for a content-relative name, or an empty string when the
// name is refused. It works on the text alone: "a/./b/../c.json" becomes "a/c.json", while
// "a/../../b" becomes "../b" and is refused for leaving the folder.
std::string ContentLoader::NormaliseName(std::string_view file) {
    const std::filesystem::path path(file);
    // The root name test is there for Windows, where "C:x.json" has a drive but does not count as
    // absolute.
    if (file.empty() || path.is_absolute() || path.has_root_name()) {
        return {};
    }
    const std::filesystem::path normal = path.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal == ".") {
        return {};
    }
    return normal.generic_string();
}

// A rootCount of 0 allows any number of top-level objects. The target gets its plan in the last
// step, so a load that throws leaves the target as it was.
void ContentLoader::Fill(Template& target, std::string_view text, std::size_t rootCount) {
    // The entries in _pending hold pointers into this document, so it has to live until the second
    // pass is done.
    const json document = ParseJson(text, _file, _library.Limits().maxJsonDepth);
    _plan = std::make_unique<TemplatePlan>();
    _plan->file = _file;
    ReadDocument(document, rootCount);
    // Every object exists and has its final name now: references can be resolved.
    for (const PendingFields& pending : _pending) {
        ReadFields(pending);
    }
    target._plan = std::move(_plan);
}

// Errors --------------------------------------------------------------------------------------

void ContentLoader::Fail(const std::string& pointer, const std::string& message) const {
    throw ContentError(_file, pointer, message);
}

void ContentLoader::Fail(const FieldInput& in, const std::string& message) {
    Fail(in.Pointer(), message);
}

// Refusing unknown keys makes a misspelt optional key an error instead of a setting that silently
// has no effect. The value must already be known to be an object, so RequireObject goes first.
void ContentLoader::CheckKeys(const json& object, const std::string& pointer,
                              std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            Fail(Child(pointer, key), "unknown key '" + key + "' (expected " + Join(allowed) + ")");
        }
    }
}

void ContentLoader::RequireObject(const json& value, const std::string& pointer,
                                  std::string_view what) const {
    if (!value.is_object()) {
        Fail(pointer,
             "expected " + std::string(what) + " (a JSON object), found " + value.type_name());
    }
}

// Called before nodes are appended, with the number about to be added. Exactly `limit` nodes are
// still allowed: with a limit of 1000 and 990 present, a prefab of 10 fits and one of 11 fails.
void ContentLoader::AddNodes(std::size_t count, const std::string& pointer) const {
    const std::size_t limit = _library.Limits().maxObjects;
    if (_plan->nodes.size() + count > limit) {
        Fail(pointer, "the file builds more than " + std::to_string(limit) +
                          " objects (prefab contents included)");
    }
}

// Structure -----------------------------------------------------------------------------------

void ContentLoader::ReadDocument(const json& document, std::size_t rootCount) {
    RequireObject(document, "", "a content file");
    CheckKeys(document, "", {"objects"});
    // The key is tested first because operator[] on a const json must not be used with a key that
    // is absent.
    if (!document.contains("objects") || !document["objects"].is_array()) {
        Fail("/objects", "expected an array of objects");
    }
    const json& objects = document["objects"];
    if (rootCount != 0 && objects.size() != rootCount) {
        Fail("/objects", "a template or prefab file holds exactly " + std::to_string(rootCount) +
                             " object, found " + std::to_string(objects.size()));
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ReadNode(objects[i], Child("/objects", i), -1);
    }
}

void ContentLoader::ReadNode(const json& node, const std::string& pointer, int parent) {
    RequireObject(node, pointer, "an object");
    // Taken before the node is read, because reading appends the node and its descendants. Both
    // branches put the node itself at this index, so it is the right one to list as a root.
    const int index = static_cast<int>(_plan->nodes.size());
    if (node.contains("prefab")) {
        ReadInstance(node, pointer, parent);
    } else {
        ReadOwnNode(node, pointer, parent);
    }
    if (parent < 0) {
        _plan->roots.push_back(index);
    }
}

// Appends the node before its children, so a subtree is one unbroken range of indexes. With A
// holding B and D, and B holding C, the order is A 0, B 1, C 2, D 3.
void ContentLoader::ReadOwnNode(const json& node, const std::string& pointer, int parent) {
    CheckKeys(node, pointer,
              {"name", "tag", "active", "position", "rotation", "scale", "components", "children"});
    if (!node.contains("name")) {
        Fail(pointer, "an object needs a \"name\"");
    }
    // The index is kept rather than a reference, since appending children can move the nodes in
    // memory.
    const int index = static_cast<int>(_plan->nodes.size());
    AddNodes(1, pointer);
    _plan->nodes.emplace_back().parent = parent;
    ReadPlacement(index, node, pointer);
    if (node.contains("components")) {
        ReadComponents(index, node["components"], Child(pointer, "components"));
    }
    if (node.contains("children")) {
        const json& children = node["children"];
        const std::string childrenPointer = Child(pointer, "children");
        if (!children.is_array()) {
            Fail(childrenPointer,
                 std::string("expected an array of objects, found ") + children.type_name());
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            ReadNode(children[i], Child(childrenPointer, i), index);
        }
    }
    // `end` is one past the last descendant and is known once the children are in. In the A, B, C,
    // D example A ends at 4, B and C at 3, D at 4; FindChild steps over subtrees with it.
    _plan->nodes[static_cast<std::size_t>(index)].end = static_cast<int>(_plan->nodes.size());
}

// Copies the prefab's nodes into this plan and then applies what the instance changes. Later steps
// win: the prefab's values, the instance's own placement, then the overrides in file order.
// "children" is not an accepted key, so the copied range keeps its shape.
void ContentLoader::ReadInstance(const json& node, const std::string& pointer, int parent) {
    CheckKeys(node, pointer,
              {"prefab", "name", "tag", "active", "position", "rotation", "scale", "components",
               "overrides"});
    const FieldInput prefabInput = Input(node["prefab"], Child(pointer, "prefab"));
    std::shared_ptr<const Template> prefab =
        LoadReferenced(prefabInput, prefabInput.ReadString(), true);
    const TemplatePlan& source = prefab->Plan();
    AddNodes(source.nodes.size(), pointer);
    const int offset = static_cast<int>(_plan->nodes.size());
    // Indexes in the copy are relative to the prefab's plan and move by `offset`. At offset 5 a
    // parent of 0 becomes 5 and an end of 3 becomes 8, while a root's parent of -1 becomes the
    // parent of the instance.
    for (const PlanNode& copied : source.nodes) {
        PlanNode& inlined = _plan->nodes.emplace_back(copied);
        inlined.parent = copied.parent < 0 ? parent : copied.parent + offset;
        inlined.end = copied.end + offset;
        // Marks of instances nested in the prefab are dropped; within the copied range just the
        // outermost root gets one, after the loop.
        inlined.instanceOf = nullptr;
        for (PlanComponent& component : inlined.components) {
            // Setters copied from the prefab were read against its own node numbers, so their
            // bases move with the nodes. Inlining again adds up: a base of 0 becomes 5 at offset
            // 5, then 8 when that plan is itself inlined at offset 3.
            for (int& base : component.bases) {
                base += offset;
            }
        }
    }
    // The prefab's root is the first node of its plan and so lands at `offset`. The pointer is
    // moved last because `source` is read through it in the loop; the node then keeps the template
    // alive.
    _plan->nodes[static_cast<std::size_t>(offset)].instanceOf = std::move(prefab);
    ReadPlacement(offset, node, pointer);
    if (node.contains("components")) {
        ReadComponents(offset, node["components"], Child(pointer, "components"));
    }
    if (node.contains("overrides")) {
        const json& overrides = node["overrides"];
        const std::string overridesPointer = Child(pointer, "overrides");
        if (!overrides.is_array()) {
            Fail(overridesPointer,
                 std::string("expected an array of overrides, found ") + overrides.type_name());
        }
        for (std::size_t i = 0; i < overrides.size(); ++i) {
            ReadOverride(offset, overrides[i], Child(overridesPointer, i));
        }
    }
}

// Serves own nodes, instances and overrides alike. A key that is absent leaves the field alone, so
// an instance or override keeps the prefab's value for it. No node is appended here, which is why
// a reference to the target can be held.
void ContentLoader::ReadPlacement(int index, const json& node, const std::string& pointer) {
    PlanNode& target = _plan->nodes[static_cast<std::size_t>(index)];
    const auto vector3 = [&](std::string_view key) {
        const std::vector<float> v =
            Input(node[std::string(key)], Child(pointer, key)).ReadFloats(3);
        return glm::vec3(v[0], v[1], v[2]);
    };
    if (node.contains("name")) {
        target.name = Input(node["name"], Child(pointer, "name")).ReadString();
    }
    if (node.contains("tag")) {
        target.tag = Input(node["tag"], Child(pointer, "tag")).ReadString();
    }
    if (node.contains("active")) {
        target.active = Input(node["active"], Child(pointer, "active")).ReadBool();
    }
    if (node.contains("position")) {
        target.position = vector3("position");
    }
    // The angles are stored as written beside the rotation computed from them, so the two have to
    // be set together.
    if (node.contains("rotation")) {
        target.eulerDegrees = vector3("rotation");
        target.rotation = Transform::FromEulerDegrees(target.eulerDegrees);
    }
    if (node.contains("scale")) {
        target.scale = vector3("scale");
    }
}

// Appends to the components already present. For an instance these are the prefab's, so the check
// for a second component of one type covers them too, and their indexes stay valid for references
// into them.
void ContentLoader::ReadComponents(int index, const json& components, const std::string& pointer) {
    if (!components.is_array()) {
        Fail(pointer,
             std::string("expected an array of components, found ") + components.type_name());
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const json& entry = components[i];
        const std::string entryPointer = Child(pointer, i);
        RequireObject(entry, entryPointer, "a component");
        CheckKeys(entry, entryPointer, {"type", "enabled", "fields"});
        if (!entry.contains("type")) {
            Fail(entryPointer, "a component needs a \"type\"");
        }
        const std::string typeName = Input(entry["type"], Child(entryPointer, "type")).ReadString();
        const ComponentType* type = _library.Registry().Find(typeName);
        if (!type) {
            Fail(Child(entryPointer, "type"), "unknown component type '" + typeName + "'");
        }
        auto& planComponents = _plan->nodes[static_cast<std::size_t>(index)].components;
        if (!type->AllowsMultiple() &&
            std::any_of(planComponents.begin(), planComponents.end(),
                        [type](const PlanComponent& c) { return c.type == type; })) {
            Fail(Child(entryPointer, "type"),
                 "a scene object carries at most one '" + typeName + "'");
        }
        PlanComponent& planned = planComponents.emplace_back();
        planned.type = type;
        // Setters and bases run parallel to the type's Fields(), one slot for each field. A slot
        // without a setter is a field that the content did not give.
        planned.setters.resize(type->Fields().size());
        planned.bases.assign(type->Fields().size(), 0);
        if (entry.contains("enabled")) {
            planned.enabled = Input(entry["enabled"], Child(entryPointer, "enabled")).ReadBool();
        }
        if (entry.contains("fields")) {
            const std::size_t componentIndex =
                _plan->nodes[static_cast<std::size_t>(index)].components.size() - 1;
            // The component is noted by node and component index, not by address, as both lists
            // may still grow before the second pass.
            _pending.push_back(
                {index, componentIndex, &entry["fields"], Child(entryPointer, "fields")});
        }
    }
}

// Changes one object inside an instance. Its components are an object keyed by type, with
// "Type[1]" for the second of a type, and must already exist; an override cannot add one.
void ContentLoader::ReadOverride(int instanceRoot, const json& entry, const std::string& pointer) {
    RequireObject(entry, pointer, "an override");
    CheckKeys(entry, pointer,
              {"path", "name", "tag", "active", "position", "rotation", "scale", "components"});
    if (!entry.contains("path")) {
        Fail(pointer, "an override needs a \"path\" (\"\" for the instance root)");
    }
    const FieldInput pathInput = Input(entry["path"], Child(pointer, "path"));
    const std::string path = pathInput.ReadString();
    // Paths can be resolved in the first pass because the copied nodes already have their `end`.
    // Names are those of this moment: after an override renames "Cup" to "Mug", the next one must
    // say "Mug".
    const int target = path.empty() ? instanceRoot : ResolvePath(pathInput, instanceRoot, path);
    ReadPlacement(target, entry, pointer);
    if (!entry.contains("components")) {
        return;
    }
    const json& components = entry["components"];
    const std::string componentsPointer = Child(pointer, "components");
    RequireObject(components, componentsPointer, "components by type");
    for (const auto& [key, fields] : components.items()) {
        const std::string fieldsPointer = Child(componentsPointer, key);
        const std::size_t component = ComponentIndex(Input(fields, fieldsPointer), target, key);
        _pending.push_back({target, component, &fields, fieldsPointer});
    }
}

// Replaces the setter of each field named and leaves the others, so an override with one field
// keeps the prefab's remaining values.
void ContentLoader::ReadFields(const PendingFields& pending) {
    RequireObject(*pending.fields, pending.pointer, "fields");
    PlanComponent& planned =
        _plan->nodes[static_cast<std::size_t>(pending.node)].components[pending.component];
    for (const auto& [name, value] : pending.fields->items()) {
        const FieldSpec* field = planned.type->FindField(name);
        if (!field) {
            Fail(Child(pending.pointer, name),
                 "unknown field '" + name + "' of " + planned.type->Name());
        }
        // FindField points into the Fields() array, so the distance from its start is the slot
        // number.
        const auto slot = static_cast<std::size_t>(field - planned.type->Fields().data());
        planned.setters[slot] = field->read(Input(value, Child(pending.pointer, name)));
        // A value read now uses the node numbers of this plan, so an offset inherited from a
        // prefab must not be added to it.
        planned.bases[slot] = 0;
    }
}

// References ----------------------------------------------------------------------------------

int ContentLoader::FindChild(const FieldInput& in, int parent, std::string_view name,
                             std::string_view path) const {
    const auto& nodes = _plan->nodes;
    int found = -1;
    int matches = 0;
    const auto consider = [&](int index) {
        if (nodes[static_cast<std::size_t>(index)].name == name) {
            found = found < 0 ? index : found;
            ++matches;
        }
    };
    if (parent < 0) {
        std::for_each(_plan->roots.begin(), _plan->roots.end(), consider);
    } else {
        // The first child follows its parent, and each `end` leads to the next sibling. With A 0,
        // B 1, C 2, D 3 and ends 4, 3, 3, 4, the children of A visited are 1 and 3; C is skipped.
        for (int i = parent + 1; i < nodes[static_cast<std::size_t>(parent)].end;
             i = nodes[static_cast<std::size_t>(i)].end) {
            consider(i);
        }
    }
    if (matches == 0) {
        in.Fail("no object at path '" + std::string(path) + "' (nothing named '" +
                std::string(name) + "')");
    }
    if (matches > 1) {
        in.Fail("path '" + std::string(path) + "' is ambiguous: " + std::to_string(matches) +
                " objects are named '" + std::string(name) + "'");
    }
    return found;
}

// Takes one name per round: "Bar/Cup" finds Bar below `from`, then Cup below Bar. The body runs at
// least once, so an empty path fails for its empty name, as do "/Bar" and "Bar//Cup".
int ContentLoader::ResolvePath(const FieldInput& in, int from, std::string_view path) const {
    int current = from;
    std::string_view rest = path;
    do {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        if (name.empty()) {
            in.Fail("path '" + std::string(path) + "' has an empty name");
        }
        current = FindChild(in, current, name, path);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // "Bar/" leaves nothing after the slash, which would otherwise end the loop as if the path
        // were "Bar".
        if (slash != std::string_view::npos && rest.empty()) {
            in.Fail("path '" + std::string(path) + "' ends with '/'");
        }
    } while (!rest.empty());
    return current;
}

// The ordinal counts from 0 among components of the same type, while the result is the position
// among all components of the node.
std::size_t ContentLoader::ComponentIndex(const FieldInput& in, int node,
                                          std::string_view typeKey) const {
    const auto [typeName, ordinal] = SplitTypeKey(typeKey);
    const PlanNode& target = _plan->nodes[static_cast<std::size_t>(node)];
    std::size_t seen = 0;
    for (std::size_t i = 0; i < target.components.size(); ++i) {
        // `seen` goes up just for a matching type, because && stops before it otherwise. With
        // types A, B, A and the key "A[1]", the first A raises it to 1 and the second is returned
        // as index 2.
        if (target.components[i].type->Name() == typeName && seen++ == ordinal) {
            return i;
        }
    }
    in.Fail("object '" + target.name + "' has no component '" + std::string(typeKey) + "'");
}

// A filter judges a component, but the plan holds only types. One sample of each type is created
// on first use and kept in _probes for later questions.
const Component& ContentLoader::Probe(const ComponentType& type) {
    auto& probe = _probes[&type];
    if (!probe) {
        probe = type.Create();
    }
    return *probe;
}

// Object references start at the roots of the file, hence the -1. They need the finished node
// list, unlike override paths, which start at the instance root.
int ContentLoader::ObjectNode(const FieldInput& in, std::string_view path) {
    if (path.empty()) {
        in.Fail("empty object path (use null for no object)");
    }
    return ResolvePath(in, -1, path);
}

// The result is a pair of indexes into the plan, since the real objects do not exist until the
// plan is built.
ComponentSlot ContentLoader::ComponentAt(const FieldInput& in, std::string_view path,
                                         std::string_view type, const ComponentFilter& accepts) {
    const int node = ObjectNode(in, path);
    const std::size_t index = ComponentIndex(in, node, type);
    const ComponentType& found =
        *_plan->nodes[static_cast<std::size_t>(node)].components[index].type;
    if (!accepts(Probe(found))) {
        in.Fail("component '" + found.Name() + "' does not fit this field");
    }
    return {node, static_cast<int>(index)};
}

std::shared_ptr<const Template> ContentLoader::TemplateNamed(const FieldInput& in,
                                                             std::string_view file) {
    return LoadReferenced(in, file, false);
}

std::shared_ptr<const Template> ContentLoader::LoadReferenced(const FieldInput& in,
                                                              std::string_view file,
                                                              bool asPrefab) {
    // Normalising first gives the library one name per file, so "a/./b.json" and "a/b.json" ask
    // for the same entry.
    const std::string name = NormaliseName(file);
    if (name.empty()) {
        in.Fail("'" + std::string(file) + "' is not a file name inside the content folder");
    }
    return _library.LoadReferenced(in, name, asPrefab);
}

std::shared_ptr<void> ContentLoader::AssetNamed(const FieldInput& in, std::type_index kind,
                                                std::string_view name) {
    AssetTable& assets = _library.Registry().Assets();
    std::shared_ptr<void> asset = assets.Resolve(kind, name);
    if (!asset) {
        in.Fail("unknown " + assets.KindName(kind) + " '" + std::string(name) + "'");
    }
    return asset;
}

std::int64_t ContentLoader::EnumValue(const FieldInput& in, std::type_index type,
                                      std::string_view name) {
    const EnumType* values = _library.Registry().FindEnum(type);
    // An unregistered enum is a mistake in the program's setup, not in the content, so it gets a
    // message of its own before the name is looked up.
    if (!values) {
        in.Fail(std::string("enum ") + type.name() +
                " is not registered (ComponentRegistry::RegisterEnum)");
    }
    if (const std::int64_t* value = values->Find(name)) {
        return *value;
    }
    std::string expected;
    for (const auto& [valueName, value] : values->values) {
        expected += (expected.empty() ? "" : ", ") + valueName;
    }
    in.Fail("'" + std::string(name) + "' is not a value of " + values->name + " (expected " +
            expected + ")");
}

}  // namespace Platform
