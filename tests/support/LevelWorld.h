#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelManagerMulti.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Template.h"
#include "platform/scene/Engine.h"
#include "support/DataFolder.h"

namespace Testing {

using Templates = std::vector<std::shared_ptr<const Platform::Template>>;

/// A world for framework tests: a fresh persistent data folder, an engine, and a content library
/// over "content/" inside that folder with the engine's and the framework's components
/// registered. Level templates are written on demand; each root is named after its file.
class LevelWorld {
public:
    LevelWorld();

    /// Writes a content file (content-relative name).
    void Write(const std::string& name, std::string_view text) const;
    /// "levels/<name>.json": one object `name` with a StagelessLevel.
    [[nodiscard]] std::shared_ptr<const Platform::Template> Stageless(const std::string& name);
    /// "levels/<name>.json": a MultiStageLevel `name` whose stages are its children
    /// "Stage 0" .. "Stage <stageCount - 1>".
    [[nodiscard]] std::shared_ptr<const Platform::Template> MultiStage(const std::string& name,
                                                                       int stageCount);
    /// Stageless templates "<prefix> 0" .. "<prefix> <count - 1>".
    [[nodiscard]] Templates StagelessList(const std::string& prefix, int count);

    /// A root object "Levels" carrying a LevelManagerMulti over the given lists.
    Trellis::LevelManagerMulti& AddManager(Templates starting, Templates loop, Templates hard = {});
    /// The name of the manager's current level ("" when there is none).
    [[nodiscard]] static std::string CurrentLevelName(const Trellis::LevelManagerMulti& manager);
    /// Runs one frame of 1/60 s.
    void Step();

    DataFolder data;
    Platform::Engine engine;
    Platform::ContentLibrary library;
};

}  // namespace Testing
