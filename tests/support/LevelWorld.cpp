/*
 * Writes small level files into a temporary content folder and loads them back through the real
 * content library, so framework tests get templates without shipped content. Stageless and
 * MultiStage assemble JSON, save it with Write and return the loaded template. Those templates
 * fill the lists given to AddManager, and Step then advances the engine.
 */
#include "support/LevelWorld.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FrameworkComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/scene/SceneObject.h"

namespace Testing {

// The data member is declared before library, so its folder exists when the root path is formed;
// on destruction the library and engine go first and the folder last.
LevelWorld::LevelWorld() : library(data / "content") {
    Platform::RegisterPlatformComponents(library.Registry());
    Trellis::RegisterFrameworkComponents(library.Registry());
}

void LevelWorld::Write(const std::string& name, std::string_view text) const {
    const std::filesystem::path path = library.Root() / name;
    // Nothing else creates "content" or "levels", so the first write must make them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::shared_ptr<const Platform::Template> LevelWorld::Stageless(const std::string& name) {
    const std::string file = "levels/" + name + ".json";
    // The name goes into the JSON unescaped, so it must hold no quotes or backslashes.
    Write(file, R"({"objects": [{"name": ")" + name +
                    R"(", "components": [{"type": "Trellis::StagelessLevel"}]}]})");
    return library.LoadTemplate(file);
}

std::shared_ptr<const Platform::Template> LevelWorld::MultiStage(const std::string& name,
                                                                 int stageCount) {
    std::ostringstream stages;
    std::ostringstream children;
    // Both lists grow together so that each path matches a child: for "A" and two stages, "A/Stage
    // 0" and "A/Stage 1" name the children "Stage 0" and "Stage 1". A count of zero leaves both
    // arrays empty.
    for (int i = 0; i < stageCount; ++i) {
        const char* comma = i == 0 ? "" : ", ";
        stages << comma << R"({"path": ")" << name << "/Stage " << i
               << R"(", "type": "Trellis::Stage"})";
        children << comma << R"({"name": "Stage )" << i
                 << R"(", "components": [{"type": "Trellis::Stage"}]})";
    }
    const std::string file = "levels/" + name + ".json";
    Write(file,
          R"({"objects": [{"name": ")" + name +
              R"(", "components": [{"type": "Trellis::MultiStageLevel", "fields": {"_stages": [)" +
              stages.str() + R"(]}}], "children": [)" + children.str() + "]}]}");
    return library.LoadTemplate(file);
}

Templates LevelWorld::StagelessList(const std::string& prefix, int count) {
    Templates list;
    for (int i = 0; i < count; ++i) {
        // Reusing a prefix overwrites the earlier files of the same names.
        list.push_back(Stageless(prefix + " " + std::to_string(i)));
    }
    return list;
}

Trellis::LevelManagerMulti& LevelWorld::AddManager(Templates starting, Templates loop,
                                                   Templates hard) {
    auto& manager = engine.CreateObject("Levels").AddComponent<Trellis::LevelManagerMulti>();
    // The lists arrive only after AddComponent has returned, so they must be in place before the
    // manager is asked for a level.
    manager._startingLevels = std::move(starting);
    manager._loopLevels = std::move(loop);
    manager._hardLevels = std::move(hard);
    return manager;
}

std::string LevelWorld::CurrentLevelName(const Trellis::LevelManagerMulti& manager) {
    const Trellis::Level* level = manager._currentLevel.Get();
    return level ? level->Object().Name() : std::string();
}

void LevelWorld::Step() {
    engine.Step(1.0f / 60.0f);
}

}  // namespace Testing
