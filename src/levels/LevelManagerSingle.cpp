#include "levels/LevelManagerSingle.h"

#include <stdexcept>

#include "platform/scene/SceneObject.h"

namespace Trellis {

Level& LevelManagerSingle::CurrentLevel() const {
    Level* level = _currentLevel.Get();
    if (!level) {
        throw std::logic_error("LevelManagerSingle on \"" + Object().Path() +
                               "\" has no level: set its _currentLevel to the scene's level");
    }
    return *level;
}

void LevelManagerSingle::Build() {
    OnLevelBuild.Raise(CurrentLevel());
}

void LevelManagerSingle::Activate() {
    CurrentLevel().Activate();
}

}  // namespace Trellis
