/*
 * Feeds the progress bar from two events: the level manager's build event sets the two level
 * numbers, and the static progress event of Level sets the fill. Start keeps a token for each
 * subscription, which OnDestroy uses to end it.
 */
#include "ui/Progress.h"

#include <string>

#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UIText.h"

namespace Trellis::UI {

void Progress::Start() {
    LevelManager& levels = LevelManager::Instance();
    _levels = Platform::Ref<LevelManager>(levels);
    _buildToken = levels.OnLevelBuild.Subscribe(this, &Progress::OnLevelBuild);
    _progressToken = Level::OnLevelProgressChange.Subscribe(this, &Progress::OnLevelProgressChange);
}

void Progress::OnDestroy() {
    // The manager may be destroyed before the bar; its event is then gone as well, and there is
    // nothing to unsubscribe from.
    if (_levels) {
        _levels->OnLevelBuild.Unsubscribe(_buildToken);
    }
    // This event is static and outlives the bar, so it needs no such test.
    Level::OnLevelProgressChange.Unsubscribe(_progressToken);
}

void Progress::OnLevelBuild(Level& level) {
    if (_currentLevelIdText) {
        _currentLevelIdText->SetText(std::to_string(level.LevelID));
    }
    if (_nextLevelIdText) {
        _nextLevelIdText->SetText(std::to_string(level.LevelID + 1));
    }
}

void Progress::OnLevelProgressChange(float progress) {
    if (_fill) {
        _fill->SetFillAmount(progress);
    }
}

}  // namespace Trellis::UI
