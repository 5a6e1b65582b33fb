#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/TemplatePlan.h"
#include "platform/content/detail/FieldResolver.h"

namespace Platform {

class ContentLibrary;
class Template;

/// Reads one content file into a plan: structure and prefab expansion first, then every field,
/// so that references may point anywhere in the file (after overrides renamed objects).
class ContentLoader final : public FieldResolver {
public:
    ContentLoader(ContentLibrary& library, std::string file);

    /// Parses `text` into `target`. `rootCount` 0 accepts any number of roots. Throws ContentError.
    void Fill(Template& target, std::string_view text, std::size_t rootCount);

    /// Parses JSON with a nesting cap; syntax errors carry line and column.
    static nlohmann::json ParseJson(std::string_view text, const std::string& file, int maxDepth);
    /// A content-relative file name in normal form, or "" if it is absolute or leaves the folder.
    static std::string NormaliseName(std::string_view file);

    [[noreturn]] void Fail(const FieldInput& in, const std::string& message) override;
    int ObjectNode(const FieldInput& in, std::string_view path) override;
    ComponentSlot ComponentAt(const FieldInput& in, std::string_view path, std::string_view type,
                              const ComponentFilter& accepts) override;
    std::shared_ptr<const Template> TemplateNamed(const FieldInput& in,
                                                  std::string_view file) override;
    std::shared_ptr<void> AssetNamed(const FieldInput& in, std::type_index kind,
                                     std::string_view name) override;
    std::int64_t EnumValue(const FieldInput& in, std::type_index type,
                           std::string_view name) override;

private:
    struct PendingFields {
        int node;
        std::size_t component;
        const nlohmann::json* fields;
        std::string pointer;
    };

    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;
    FieldInput Input(const nlohmann::json& value, std::string pointer) {
        return {value, std::move(pointer), *this};
    }
    void CheckKeys(const nlohmann::json& object, const std::string& pointer,
                   std::initializer_list<std::string_view> allowed) const;
    void RequireObject(const nlohmann::json& value, const std::string& pointer,
                       std::string_view what) const;

    // Refuses to grow the plan past the object cap; `pointer` is the node that would.
    void AddNodes(std::size_t count, const std::string& pointer) const;
    void ReadDocument(const nlohmann::json& document, std::size_t rootCount);
    void ReadNode(const nlohmann::json& node, const std::string& pointer, int parent);
    void ReadOwnNode(const nlohmann::json& node, const std::string& pointer, int parent);
    void ReadInstance(const nlohmann::json& node, const std::string& pointer, int parent);
    void ReadPlacement(int index, const nlohmann::json& node, const std::string& pointer);
    void ReadComponents(int index, const nlohmann::json& components, const std::string& pointer);
    void ReadOverride(int instanceRoot, const nlohmann::json& entry, const std::string& pointer);
    void ReadFields(const PendingFields& pending);
    std::shared_ptr<const Template> LoadReferenced(const FieldInput& in, std::string_view file,
                                                   bool asPrefab);

    // -1 stands for "the file's roots".
    int ResolvePath(const FieldInput& in, int from, std::string_view path) const;
    int FindChild(const FieldInput& in, int parent, std::string_view name,
                  std::string_view path) const;
    std::size_t ComponentIndex(const FieldInput& in, int node, std::string_view typeKey) const;
    const Component& Probe(const ComponentType& type);

    ContentLibrary& _library;
    std::string _file;
    std::unique_ptr<TemplatePlan> _plan;
    std::vector<PendingFields> _pending;
    std::unordered_map<const ComponentType*, std::unique_ptr<Component>> _probes;
};

}  // namespace Platform
