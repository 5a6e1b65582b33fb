#include "levels/LevelManagerMulti.h"

#include <stdexcept>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "services/Analytics.h"

namespace Trellis {

const Platform::Template& LevelManagerMulti::TemplateAt(
    const std::vector<std::shared_ptr<const Platform::Template>>& list, std::string_view listName,
    int index) const {
    if (list.empty()) {
        throw std::logic_error("LevelManagerMulti on \"" + Object().Path() + "\": " +
                               std::string(listName) + " is empty; it needs at least one template");
    }
    const auto position = static_cast<std::size_t>(index) % list.size();
    if (index < 0 || !list[position]) {
        throw std::logic_error("LevelManagerMulti on \"" + Object().Path() +
                               "\": " + std::string(listName) + " has no template at " +
                               std::to_string(index) + " (it has " + std::to_string(list.size()) +
                               ")");
    }
    return *list[position];
}

const Platform::Template& LevelManagerMulti::ChosenTemplate() const {
    if (isHardLevel) {
        if (hardLevelIndex < 0 || static_cast<std::size_t>(hardLevelIndex) >= _hardLevels.size()) {
            throw std::logic_error("LevelManagerMulti on \"" + Object().Path() +
                                   "\": _hardLevels has no template " +
                                   std::to_string(hardLevelIndex) + " (it has " +
                                   std::to_string(_hardLevels.size()) + ")");
        }
        return TemplateAt(_hardLevels, "_hardLevels", hardLevelIndex);
    }
    // Once the starting list is exhausted the loop list is indexed by LevelIndex itself, not
    // by the distance past the starting list.
    if (static_cast<std::size_t>(LevelIndex) < _startingLevels.size()) {
        return TemplateAt(_startingLevels, "_startingLevels", LevelIndex);
    }
    return TemplateAt(_loopLevels, "_loopLevels", LevelIndex);
}

void LevelManagerMulti::Build() {
    const Platform::Template& chosen = ChosenTemplate();
    Platform::SceneObject& copy = Platform::Instantiate(chosen, &Object());
    Level* level = copy.GetComponent<Level>();
    if (!level) {
        Platform::Engine::Get().DestroyImmediate(copy);
        throw std::logic_error("LevelManagerMulti on \"" + Object().Path() + "\": the template " +
                               chosen.File() + " has no Level on its root");
    }
    _currentLevel = *level;
    if (isHardLevel) {
        Analytics::SendHardLevelStartEvent(LevelIndex);
    } else {
        Analytics::SendLevelStartEvent(LevelIndex);
    }
    level->Configure();
    OnLevelBuild.Raise(*level);
}

Level& LevelManagerMulti::CurrentLevel() const {
    return LiveLevel(_currentLevel, "Build() it first");
}

void LevelManagerMulti::Activate() {
    CurrentLevel().Activate();
}

// The old level leaves at the end of the frame and the new one is built at once, so both stand
// until then; level code must not look its level up by name.
void LevelManagerMulti::Rebuild() {
    CurrentLevel().Unload();
    Build();
}

void LevelManagerMulti::NextLevel() {
    Rebuild();
}

void LevelManagerMulti::RestartLevel() {
    Rebuild();
}

}  // namespace Trellis
