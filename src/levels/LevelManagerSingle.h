#pragma once

#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "platform/base/Ref.h"

namespace Trellis {

/// The manager for a scene that already holds its only level.
class LevelManagerSingle : public LevelManager {
public:
    /// Designer-set: the level that stands in the scene.
    Platform::Ref<Level> _currentLevel;

    void Init() override {}
    /// Raises OnLevelBuild with the standing level. Throws std::logic_error when it is unset or
    /// gone.
    void Build() override;
    void Activate() override;
    /// Nothing: the scene has one level.
    void NextLevel() override {}
    /// Nothing: the scene has one level.
    void RestartLevel() override {}

private:
    [[nodiscard]] Level& CurrentLevel() const;
};

}  // namespace Trellis
