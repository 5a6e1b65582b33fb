/*
 * Produces the normal form of a content file as text, without writing to disk. An object file is
 * loaded, built under an inactive holder, validated, written back to JSON by ContentWriter and
 * loaded once more as proof; a build list has its scenes loaded and is then printed again. Both
 * ways end in FormatContentJson, whose recursive Print decides between one line and several. The
 * ValidationStage owns the built objects, so pointers to them hold only while it lives.
 */
#include "platform/content/ContentNormaliser.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TemplatePlan.h"
#include "platform/content/detail/ContentLoader.h"
#include "platform/content/detail/ContentWriter.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr std::size_t kLineWidth = 100;

// Where the tool builds copies: under an inactive object, so that no behaviour wakes.
class ValidationStage {
public:
    ValidationStage() : _holder(Engine::Get().CreateObject("Content tool")) {
        // Must happen before anything is built below the holder, as its inactive state is what
        // keeps the copies asleep.
        _holder.SetActive(false);
    }
    // The copies are built below the holder and go with it, also when an exception ends the work.
    ~ValidationStage() { Engine::Get().DestroyImmediate(_holder); }
    // A copy would destroy the same holder a second time.
    ValidationStage(const ValidationStage&) = delete;
    ValidationStage& operator=(const ValidationStage&) = delete;

    std::vector<SceneObject*> Build(const TemplatePlan& plan) {
        std::vector<SceneObject*> objects = BuildPlan(plan, _holder.GetScene(), &_holder);
        // Validation starts once the whole plan is built. What OnValidate changes in an object is
        // part of the normal form, as the writer reads the objects afterwards.
        for (SceneObject* object : objects) {
            for (const auto& component : object->Components()) {
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                    behaviour->OnValidate();
                }
            }
        }
        return objects;
    }

private:
    SceneObject& _holder;
};

// A scene of the build list is what the game starts from: built whole, every reference its
// behaviours need must be set (a prefab file alone may leave those to its scene's overrides).
void RequireSceneSetUp(ContentLibrary& library, const std::string& name,
                       const std::vector<SceneObject*>& objects) {
    if (!std::filesystem::exists(library.Root() / ContentLibrary::kBuildList)) {
        return;  // a folder of parts, not of a game
    }
    const std::vector<std::string>& scenes = library.BuildScenes();
    // Names are compared as text, so `name` has to be in the normalised spelling that
    // NormaliseContentFile passes on.
    if (std::ranges::find(scenes, name) == scenes.end()) {
        return;
    }
    for (const SceneObject* object : objects) {
        for (const auto& component : object->Components()) {
            if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get())) {
                behaviour->RequireSetUp();
            }
        }
    }
}

// Loading the scenes proves that the list is usable. A failure is reported against the list entry,
// so a broken third scene appears at "/scenes/2" with the scene's own error in the message.
std::string NormaliseBuildList(ContentLibrary& library) {
    const std::vector<std::string>& scenes = library.BuildScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        try {
            (void)library.LoadFile(scenes[i]);
        } catch (const ContentError& error) {
            throw ContentError(ContentLibrary::kBuildList, "/scenes/" + std::to_string(i),
                               "scene '" + scenes[i] + "' does not load: " + error.what());
        }
    }
    OrderedJson list;
    list["scenes"] = scenes;
    return FormatContentJson(list);
}

// The stage is declared before the objects and the writer's work, so it outlives their use of the
// built copies.
std::string NormaliseTree(ContentLibrary& library, const std::string& name) {
    const std::shared_ptr<const Template> source = library.LoadFile(name);
    ValidationStage stage;
    // ContentWriter gets this same builder, so plans it builds are also placed under the inactive
    // holder and validated before they are compared or written.
    const ContentWriter::Builder build = [&stage](const TemplatePlan& plan) {
        return stage.Build(plan);
    };
    const std::vector<SceneObject*> objects = build(source->Plan());
    RequireSceneSetUp(library, name, objects);
    std::string text =
        FormatContentJson(ContentWriter(library.Registry(), build).Write(source->Plan(), objects));
    try {
        (void)library.ParseText(text, name, 0);
    } catch (const ContentError& error) {
        // The pointer refers to the new text, which may be laid out differently from the file on
        // disk; the message says so.
        throw ContentError(name, error.Pointer(),
                           "its normal form does not load back: " + error.Message());
    }
    return text;
}

// True when no element is itself an array or object, which is the condition for trying a single
// line.
bool IsFlat(const OrderedJson& value) {
    return std::none_of(value.begin(), value.end(),
                        [](const OrderedJson& element) { return element.is_structured(); });
}

// Dumping the key as a JSON string adds the quotes and escapes.
std::string KeyText(const std::string& key) {
    return OrderedJson(key).dump() + ": ";
}

std::string OneLine(const OrderedJson& value) {
    std::string text(1, value.is_array() ? '[' : '{');
    for (auto it = value.begin(); it != value.end(); ++it) {
        text += it == value.begin() ? "" : ", ";
        // key() may be called for objects only; on an array's iterator it throws.
        text += value.is_object() ? KeyText(it.key()) : "";
        text += it.value().dump();
    }
    return text + (value.is_array() ? ']' : '}');
}

// `column` is where the value starts on its line. Depth is bounded: the documents written here
// are no deeper than the content that loaded, which the JSON depth cap bounds.
void Print(const OrderedJson& value, std::size_t column, std::size_t indent, std::string& out) {
    if (!value.is_structured() || value.empty()) {
        out += value.dump();
        return;
    }
    if (IsFlat(value)) {
        const std::string line = OneLine(value);
        // At column 10 a line of 89 still fits, 10 + 89 + 1 = 100, and one of 90 is broken up.
        if (column + line.size() + 1 <= kLineWidth) {  // + 1: room for a comma after it
            out += line;
            return;
        }
    }
    const std::string pad(indent + 2, ' ');
    out += value.is_array() ? "[\n" : "{\n";
    for (auto it = value.begin(); it != value.end(); ++it) {
        // The separator goes before each element but the first, so no comma is left after the
        // last.
        out += it == value.begin() ? pad : ",\n" + pad;
        const std::string key = value.is_object() ? KeyText(it.key()) : "";
        out += key;
        // With indent 2 and the key "name", the padding is 4 and the key text 8 long, so the value
        // starts at column 12.
        Print(it.value(), pad.size() + key.size(), indent + 2, out);
    }
    out += "\n" + std::string(indent, ' ') + (value.is_array() ? ']' : '}');
}

}  // namespace

std::string NormaliseContentFile(ContentLibrary& library, std::string_view file) {
    const std::string name = ContentLoader::NormaliseName(file);
    if (name.empty()) {
        throw ContentError(std::string(file), "", "not a file name inside the content folder");
    }
    // Comes before either branch reads, so that neither sees content cached from an earlier state
    // of the files.
    library.ClearCache();
    return name == ContentLibrary::kBuildList ? NormaliseBuildList(library)
                                              : NormaliseTree(library, name);
}

std::string FormatContentJson(const OrderedJson& document) {
    std::string text;
    Print(document, 0, 0, text);
    return text + "\n";
}

}  // namespace Platform
