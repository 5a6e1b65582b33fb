/*
 * Turns content file names into parsed templates and scenes. Public loads normalise the name, then
 * Load looks in the cache or reads the file and passes its text to Fill, which runs a
 * ContentLoader; files that the text refers to come back through LoadReferenced into Load while
 * the outer load is still open. One recursive mutex guards the cache, its insertion order, the
 * chain of open files and the build list. When a load throws, the cache entries added since it
 * began are evicted.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>

#include "platform/base/BackgroundTask.h"
#include "platform/base/FileRead.h"
#include "platform/content/ContentError.h"
#include "platform/content/TemplatePlan.h"
#include "platform/content/detail/ContentLoader.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Live libraries in creation order; the newest is current. A list, not a chain of previous
// pointers, so libraries may end in any order without leaving a dangling current one.
std::vector<ContentLibrary*>& LiveLibraries() {
    static std::vector<ContentLibrary*> live;
    return live;
}

// The largest shipped file is a few hundred kilobytes; a scene of tens of megabytes is damage.
constexpr FileKind kContentFile{.name = "content file", .maxBytes = 32u << 20};

// Joins the name to root as it stands, so callers pass a normalised name or the build list
// constant.
std::string ReadFile(const std::filesystem::path& root, std::string_view file) {
    const std::string name(file);
    FileReadResult read = ReadRegularFile(root / name, kContentFile);
    if (!read.IsRead()) {
        throw ContentError(name, "", "cannot read the " + read.error);
    }
    return std::move(read.bytes);
}

// An empty result from NormaliseName means the name is refused; the error then quotes the caller's
// own spelling.
std::string RequireName(std::string_view file) {
    std::string name = ContentLoader::NormaliseName(file);
    if (name.empty()) {
        throw ContentError(std::string(file), "", "not a file name inside the content folder");
    }
    return name;
}

}  // namespace

ContentLibrary::ContentLibrary(std::filesystem::path root, ContentLimits limits)
    : _root(std::move(root)), _limits(limits) {
    LiveLibraries().push_back(this);
}

// Background reads use this object, so they must all end first. The inner scope releases the mutex
// before the members are destroyed.
ContentLibrary::~ContentLibrary() {
    {
        std::unique_lock lock(_mutex);
        _readEnded.wait(lock, [this] { return _backgroundReads == 0; });
    }
    auto& live = LiveLibraries();
    // Removes this library wherever it stands in the list; if it was the newest, the one created
    // before it becomes current again.
    live.erase(std::find(live.begin(), live.end(), this));
}

ContentLibrary* ContentLibrary::Current() {
    const auto& live = LiveLibraries();
    return live.empty() ? nullptr : live.back();
}

std::string ContentLibrary::ReadText(std::string_view file) const {
    return ReadFile(_root, RequireName(file));
}

std::shared_ptr<const Template> ContentLibrary::LoadTemplate(std::string_view file) {
    // 1 demands exactly one root object; LoadFile passes 0, which accepts any number.
    return Load(RequireName(file), 1);
}

std::shared_ptr<const Template> ContentLibrary::LoadFile(std::string_view file) {
    return Load(RequireName(file), 0);
}

std::unique_ptr<BackgroundTask<std::shared_ptr<const Template>>>
ContentLibrary::LoadFileInBackground(std::string file) {
    {
        // Counted on the calling thread before the task exists, so a destructor that runs before
        // the read has started waits for it too.
        const std::scoped_lock lock(_mutex);
        ++_backgroundReads;
    }
    return std::make_unique<BackgroundTask<std::shared_ptr<const Template>>>(
        [this, file = std::move(file)] {
            // Counted down however the read ends, so the library's end never waits for ever.
            struct Ended {
                ContentLibrary& library;
                ~Ended() {
                    // Notifying under the mutex keeps the destructor inside its wait, and the
                    // condition variable alive, until notify_all has returned.
                    const std::scoped_lock lock(library._mutex);
                    --library._backgroundReads;
                    library._readEnded.notify_all();
                }
            } ended{*this};
            return LoadFile(file);
        });
}

std::shared_ptr<const Template> ContentLibrary::ParseText(std::string_view text, std::string file,
                                                          std::size_t rootCount) {
    const std::scoped_lock lock(_mutex);
    // The parsed text itself never enters the cache. Passing the current size means a failure
    // evicts just the files this text pulled in.
    return Fill(std::make_shared<Template>(std::move(file)), text, rootCount, _cacheOrder.size());
}

// Templates already handed out live on through their shared pointers; the build list is forgotten
// as well.
void ContentLibrary::ClearCache() {
    const std::scoped_lock lock(_mutex);
    _cache.clear();
    _cacheOrder.clear();
    _buildScenes.clear();
    _buildScenesRead = false;
}

std::shared_ptr<const Template> ContentLibrary::Load(const std::string& name,
                                                     std::size_t rootCount) {
    const std::scoped_lock lock(_mutex);
    if (const auto it = _cache.find(name); it != _cache.end()) {
        const std::shared_ptr<Template>& cached = it->second;
        // LoadFile may have cached this file with any number of roots, so the count is checked
        // again here: a scene with 3 roots, later asked for as a template, throws "found 3".
        if (cached->IsLoaded() && rootCount != 0 && cached->RootCount() != rootCount) {
            throw ContentError(name, "/objects",
                               "a template or prefab file holds exactly 1 object, found " +
                                   std::to_string(cached->RootCount()));
        }
        return cached;
    }
    // Read before anything is cached, so an unreadable file leaves no entry to undo.
    const std::string text = ReadFile(_root, name);
    // Taken before this file is added, so a failure evicts it too. With 5 names cached, this file
    // gets index 5 and a prefab it loads index 6; evicting from 5 removes both.
    const std::size_t evictFrom = _cacheOrder.size();
    auto loading = std::make_shared<Template>(name);
    // Cached while still unfinished, so that a reference back to this file finds it not loaded and
    // is reported as a cycle.
    _cache.emplace(name, loading);
    _cacheOrder.push_back(name);
    return Fill(std::move(loading), text, rootCount, evictFrom);
}

std::shared_ptr<const Template> ContentLibrary::Fill(std::shared_ptr<Template> target,
                                                     std::string_view text, std::size_t rootCount,
                                                     std::size_t evictFrom) {
    _loading.push_back(target->File());
    try {
        ContentLoader(*this, target->File()).Fill(*target, text, rootCount);
    } catch (...) {
        _loading.pop_back();
        // Whatever loaded on the way may hold this unfinished template: it goes too.
        Evict(evictFrom);
        throw;
    }
    _loading.pop_back();
    return target;
}

void ContentLibrary::Evict(std::size_t firstNew) {
    for (std::size_t i = firstNew; i < _cacheOrder.size(); ++i) {
        _cache.erase(_cacheOrder[i]);
    }
    // Taking the smaller size means the list can only shrink, never grow by empty names.
    _cacheOrder.resize(std::min(firstNew, _cacheOrder.size()));
}

// Reads the cache and the loading chain without locking, so the mutex must already be held, as it
// is throughout Fill.
std::shared_ptr<const Template> ContentLibrary::LoadReferenced(const FieldInput& site,
                                                               const std::string& name,
                                                               bool asPrefab) {
    const auto it = _cache.find(name);
    if (it != _cache.end() && !it->second->IsLoaded()) {
        // A file that needs itself to load: shared templates in a ring would never be freed.
        std::string chain;
        // Starts at the first open file with this name: if A loads B, B loads C and C names B, the
        // message reads "B -> C -> B".
        for (auto at = std::find(_loading.begin(), _loading.end(), name); at != _loading.end();
             ++at) {
            chain += *at + " -> ";
        }
        site.Fail(std::string(asPrefab ? "prefab" : "template reference") + " cycle: " + chain +
                  name);
    }
    if (it == _cache.end()) {
        // Only files not yet cached count, as a finished one opens no further level. With a limit
        // of 32, a new file is refused once 32 are open.
        if (static_cast<int>(_loading.size()) >= _limits.maxPrefabDepth) {
            site.Fail("files nest deeper than " + std::to_string(_limits.maxPrefabDepth) +
                      " levels (prefabs or templates inside one another)");
        }
        // Checked here so that a missing file is reported at the place that names it; the
        // error_code overload returns false instead of throwing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(_root / name, error)) {
            site.Fail(std::string(asPrefab ? "prefab" : "template") + " file '" + name +
                      "' does not exist");
        }
    }
    return Load(name, 1);
}

// Scenes --------------------------------------------------------------------------------------

const std::vector<std::string>& ContentLibrary::BuildScenes() {
    const std::scoped_lock lock(_mutex);
    // A flag rather than a test for emptiness, so an empty build list also counts as read.
    if (_buildScenesRead) {
        return _buildScenes;
    }
    const nlohmann::json list =
        ContentLoader::ParseJson(ReadFile(_root, kBuildList), kBuildList, _limits.maxJsonDepth);
    if (!list.is_object() || list.size() != 1 || !list.contains("scenes") ||
        !list["scenes"].is_array()) {
        throw ContentError(kBuildList, "", "expected {\"scenes\": [\"scenes/Name.json\", ...]}");
    }
    // Collected locally, so a bad entry throws before the members change and the next call reads
    // the file again.
    std::vector<std::string> scenes;
    for (std::size_t i = 0; i < list["scenes"].size(); ++i) {
        const nlohmann::json& entry = list["scenes"][i];
        const std::string name =
            entry.is_string() ? ContentLoader::NormaliseName(entry.get<std::string>()) : "";
        if (name.empty()) {
            throw ContentError(kBuildList, "/scenes/" + std::to_string(i),
                               "expected a scene file name inside the content folder");
        }
        scenes.push_back(name);
    }
    _buildScenes = std::move(scenes);
    _buildScenesRead = true;
    return _buildScenes;
}

int ContentLibrary::BuildIndexOf(std::string_view file) {
    const std::vector<std::string>& scenes = BuildScenes();
    // Both sides are normalised, so different spellings of one file match. A refused name becomes
    // empty and matches nothing, since the list holds no empty names; a duplicate gives its first
    // index.
    const auto found = std::find(scenes.begin(), scenes.end(), ContentLoader::NormaliseName(file));
    return found == scenes.end() ? -1 : static_cast<int>(found - scenes.begin());
}

Scene& ContentLibrary::LoadScene(int buildIndex) {
    const std::vector<std::string>& scenes = BuildScenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        throw ContentError(kBuildList, "/scenes",
                           "no scene at build index " + std::to_string(buildIndex) +
                               " (the build has " + std::to_string(scenes.size()) + ")");
    }
    return LoadSceneFile(scenes[static_cast<std::size_t>(buildIndex)], buildIndex);
}

Scene& ContentLibrary::LoadSceneFile(std::string_view file, int buildIndex) {
    // Loaded before the scene is created, so a load error leaves the engine untouched.
    const std::shared_ptr<const Template> source = LoadFile(file);
    Engine& engine = Engine::Get();
    Scene& scene =
        engine.CreateScene(std::filesystem::path(source->File()).stem().string(), buildIndex);
    try {
        BuildPlan(source->Plan(), scene, nullptr);
    } catch (...) {
        // Removes the partly built scene before the error goes on to the caller.
        engine.UnloadScene(scene);
        throw;
    }
    return scene;
}

}  // namespace Platform
