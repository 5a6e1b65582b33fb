#pragma once

#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class SlicedFilledImage;
class UIText;
}  // namespace Platform

namespace Trellis {
class Level;
class LevelManager;
}  // namespace Trellis

namespace Trellis::UI {

/// The level progress bar: from its first frame it shows the identity of every level built
/// (its LevelID and the next one) and fills with the level's progress (0 to 1).
class Progress final : public Platform::Behaviour {
public:
    /// Designer-set; each may be unset (that part is not shown).
    Platform::SlicedFilledImage* _fill = nullptr;
    Platform::UIText* _currentLevelIdText = nullptr;
    Platform::UIText* _nextLevelIdText = nullptr;

    /// Handler of the level manager's OnLevelBuild: the level's LevelID and LevelID + 1.
    void OnLevelBuild(Level& level);
    /// Handler of Level::OnLevelProgressChange: the fill.
    void OnLevelProgressChange(float progress);

    /// Starts listening; throws MissingSingletonError when the scene has no level manager.
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<LevelManager> _levels;
    Platform::EventToken _buildToken;
    Platform::EventToken _progressToken;
};

}  // namespace Trellis::UI
