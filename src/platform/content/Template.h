#pragma once

#include <memory>
#include <string>

namespace Platform {

class SceneObject;
struct TemplatePlan;

/// A content file parsed, validated and expanded once (prefab instances inlined, overrides
/// applied, references resolved to positions in the tree, assets and referenced templates
/// loaded). Building a copy neither reads nor parses anything.
///
/// Templates are shared: ContentLibrary caches them by file name and hands out
/// std::shared_ptr<const Template>; fields of type std::shared_ptr<const Template> hold them too.
/// A template points at the ComponentRegistry it was loaded with, which must outlive every build.
class Template {
public:
    /// An empty template for `file`, filled by the loader.
    explicit Template(std::string file);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// The content-relative file name it was loaded from ("levels/Level 1.json").
    [[nodiscard]] const std::string& File() const;
    /// Objects in one copy, prefab contents included.
    [[nodiscard]] std::size_t ObjectCount() const;
    /// Root objects of the file: exactly 1 for templates and prefabs, any number for scenes.
    [[nodiscard]] std::size_t RootCount() const;

    /// False only while the file is still loading (a template met again while it loads is a
    /// cycle, an error).
    [[nodiscard]] bool IsLoaded() const { return _plan != nullptr; }
    [[nodiscard]] const TemplatePlan& Plan() const { return *_plan; }

private:
    friend class ContentLoader;
    std::string _file;
    std::unique_ptr<const TemplatePlan> _plan;
};

/// Builds a fresh copy of a one-root template as the last child of `parent` (or as a root of the
/// active scene when `parent` is null), keeping the template's local placement. References
/// inside the copy point into the copy. Awake/OnEnable of the new behaviours run after the
/// whole copy exists and every field is set, in execution order then hierarchy order (objects
/// that are inactive in the hierarchy wait for their first activation). If building throws,
/// the partial copy is destroyed before the exception leaves, and no lifecycle call has run.
SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);

}  // namespace Platform
