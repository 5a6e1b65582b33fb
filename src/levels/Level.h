#pragma once

#include "levels/IConfigure.h"
#include "platform/base/Event.h"
#include "platform/scene/Behaviour.h"

namespace Trellis {

/// One built level: the root behaviour of a level template.
class Level : public Platform::Behaviour, public IConfigure {
public:
    /// The current level's progress, 0 to 1.
    [[nodiscard]] static float Progress() { return _levelProgress; }
    /// Stores `value`, raises OnLevelProgressChange with it, and at 1 or more completes the
    /// level through LevelManager::Instance().LevelComplete().
    static void SetProgress(float value);
    /// Raised with every new progress value.
    static inline Platform::Event<float> OnLevelProgressChange;

    /// Designer-set: the number the progress indicator shows for this level.
    int LevelID = 0;

    /// Resets Progress to 0.
    void Configure() override;
    virtual void Activate() = 0;
    /// Removes the level: at the end of the frame it leaves the game, and it is freed over the
    /// frames after (Engine::DestroyOverFrames).
    virtual void Unload() = 0;

    /// Debug builds: while the space key is held, adds the frame time to Progress, so that
    /// holding it for a second completes the level.
    void Update() override;

private:
    static inline float _levelProgress = 0.0f;
};

}  // namespace Trellis
