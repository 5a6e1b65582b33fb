/*
 * Works on the level already standing in the scene, checking at each use that it is still there.
 */
#include "levels/LevelManagerSingle.h"

namespace Trellis {

Level& LevelManagerSingle::CurrentLevel() const {
    return LiveLevel(_currentLevel, "set its _currentLevel to the level in the scene");
}

void LevelManagerSingle::Build() {
    OnLevelBuild.Raise(CurrentLevel());
}

void LevelManagerSingle::Activate() {
    CurrentLevel().Activate();
}

}  // namespace Trellis
