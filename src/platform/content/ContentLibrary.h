#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Template.h"

namespace Platform {

class Scene;
template <typename T>
class BackgroundTask;

/// Limits on untrusted content, so that no input can exhaust the stack or loop for ever.
struct ContentLimits {
    /// Deepest JSON nesting (objects and arrays) in one file.
    int maxJsonDepth = 256;
    /// Deepest chain of files loading one another (prefab instances in prefabs, template fields).
    int maxPrefabDepth = 32;
    /// Most objects one file may build, prefab contents included: prefabs that each hold a few
    /// instances of the next multiply, and a short chain of small files would fill the memory.
    std::size_t maxObjects = 100'000;
};

/// The content folder: loads, validates and caches template files, and loads scenes by build
/// index from "scenes.json" there.
///
/// File names are content-relative with '/' ("prefabs/Cup.json"); absolute names or names that
/// leave the folder are errors. Every load error is a ContentError naming file and JSON pointer;
/// a failed load caches nothing and builds nothing.
///
/// File format (one JSON object):
///
///     {"objects": [NODE, ...]}              a template or prefab holds exactly one root
///     NODE      = {"name": "Cup", "tag": "Coffee", "active": true,
///                  "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y,
///                  z], "components": [{"type": "Brewline::Coffee", "enabled": true,
///                                  "fields": {"type": "Latte", "holder": "Level/Holders"}}],
///                  "children": [NODE, ...]}
///     INSTANCE  = {"prefab": "prefabs/Cup.json", "name": ..., "tag": ..., "active": ...,
///                  "position": ..., "rotation": ..., "scale": ...,
///                  "components": [...] (added to the instance root, after the prefab's own),
///                  "overrides": [{"path": "Model/Latte" ("" for the instance root),
///                                 "name": ..., "tag": ..., "active": ..., "position": ..., ...,
///                                 "components": {"Brewline::Coffee": {"type": "Latte"},
///                                                "Platform::AudioSource[1]": {...}}}]}
///
/// Every key but "name" is optional (defaults: tag "Untagged", active, origin, no rotation, unit
/// scale, enabled, and each field's default value). An object reference is a path of names from
/// the file's roots ("Level/Board/Cup"); a component reference is {"path": ..., "type": ...};
/// a template reference is a file name; an asset is a name; an enum value is its name; null
/// is an empty reference. "Type[n]" addresses the n-th (0-based) component of that type.
/// Paths in overrides are relative to the instance root and apply in order (an entry sees the
/// names that earlier entries gave); reference values in overrides are paths of the file that
/// holds the instance, with the final names.
///
/// Loading (templates, files, the build list) may happen on any thread, one load at a time: a
/// scene read on the loading thread holds the library until it is parsed, and a load asked for
/// on the main thread meanwhile waits. Building from a loaded template needs no lock.
///
/// Shipped files are kept in the normal form that the content tool writes
/// (ContentNormaliser.h, ContentTool.h).
class ContentLibrary {
public:
    /// `root` is the content folder (it holds scenes.json). The newest library is Current().
    explicit ContentLibrary(std::filesystem::path root, ContentLimits limits = {});
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    /// The build list's file name inside the content folder.
    static constexpr const char* kBuildList = "scenes.json";

    /// The newest live library (libraries may end in any order), or null.
    [[nodiscard]] static ContentLibrary* Current();

    [[nodiscard]] const std::filesystem::path& Root() const { return _root; }
    [[nodiscard]] const ContentLimits& Limits() const { return _limits; }
    /// Register component types, enums and asset kinds here before loading content.
    [[nodiscard]] ComponentRegistry& Registry() { return _registry; }

    /// The template in `file` (exactly one root), loaded on first use and cached.
    /// Throws ContentError.
    [[nodiscard]] std::shared_ptr<const Template> LoadTemplate(std::string_view file);
    /// Parses `text` as if it were the content file `file`, without caching it (tools, tests,
    /// fuzzing); the prefabs and templates it names come from the cache. `rootCount` 0 accepts
    /// any number of roots (a scene), else exactly that many. Throws ContentError.
    [[nodiscard]] std::shared_ptr<const Template> ParseText(std::string_view text, std::string file,
                                                            std::size_t rootCount = 1);
    /// Any file, scenes included (any number of roots); cached like LoadTemplate.
    [[nodiscard]] std::shared_ptr<const Template> LoadFile(std::string_view file);
    /// LoadFile on a thread of its own; Take() gives the template or throws its ContentError.
    /// The library waits for such reads to end before it closes.
    [[nodiscard]] std::unique_ptr<BackgroundTask<std::shared_ptr<const Template>>>
    LoadFileInBackground(std::string file);
    /// The bytes of a content file as they are on disk now (not cached). Throws ContentError.
    [[nodiscard]] std::string ReadText(std::string_view file) const;
    /// Forgets every cached file (the next load reads them again).
    void ClearCache();

    // Scenes by build index ----------------------------------------------------------------
    /// The scene files of "scenes.json" ({"scenes": ["scenes/Loading.json", ...]}) in build
    /// order; read once. Throws ContentError.
    [[nodiscard]] const std::vector<std::string>& BuildScenes();
    [[nodiscard]] int SceneCountInBuild() { return static_cast<int>(BuildScenes().size()); }
    /// The build index of the scene file `file` ("scenes/Game.json"), or -1 when the build list
    /// does not hold it. Throws ContentError for a bad list.
    [[nodiscard]] int BuildIndexOf(std::string_view file);
    /// Loads the scene at `buildIndex` additively into the live Engine: a new scene named after
    /// the file's stem ("scenes/Game.json" -> "Game") with that build index. Its objects are all
    /// built before Awake/OnEnable run across the whole scene in execution order. It does not
    /// become the active scene. Throws ContentError (an index out of range included); on error
    /// no scene is added.
    Scene& LoadScene(int buildIndex);
    /// As LoadScene, for any scene file; `buildIndex` -1 for scenes outside the build list.
    Scene& LoadSceneFile(std::string_view file, int buildIndex = -1);

private:
    friend class ContentLoader;

    std::shared_ptr<const Template> Load(const std::string& name, std::size_t rootCount);
    // A prefab or template named by a file being loaded; errors name the referring site.
    std::shared_ptr<const Template> LoadReferenced(const FieldInput& site, const std::string& name,
                                                   bool asPrefab);
    std::shared_ptr<const Template> Fill(std::shared_ptr<Template> target, std::string_view text,
                                         std::size_t rootCount, std::size_t evictFrom);
    void Evict(std::size_t firstNew);

    std::filesystem::path _root;
    ContentLimits _limits;
    ComponentRegistry _registry;
    // Entries still loading are present but not loaded: met again, a cycle.
    std::unordered_map<std::string, std::shared_ptr<Template>> _cache;
    std::vector<std::string> _cacheOrder;  // insertion order, to evict what a failed load added
    std::vector<std::string> _loading;     // the chain of files loading one another
    std::vector<std::string> _buildScenes;
    bool _buildScenesRead = false;
    // Recursive: a file's prefabs and templates load inside its own load.
    std::recursive_mutex _mutex;
    std::condition_variable_any _readEnded;
    int _backgroundReads = 0;  // guarded by _mutex
};

}  // namespace Platform
