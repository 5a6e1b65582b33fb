#include "ui/GameUI.h"

#include "platform/scene/SceneObject.h"

namespace Trellis::UI {

void GameUI::OpenChallengeUI() {
    if (challengeUI) {
        challengeUI->SetActive(true);
    }
}

}  // namespace Trellis::UI
