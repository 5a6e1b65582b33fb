#include "levels/MultiStageLevel.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "platform/scene/Engine.h"
#include "save/ProgressRanks.h"
#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<MultiStageLevel> savedFields{
    Saved(MultiStageLevel::StageIndex, "StageIndex",
          {0, SaveLimits{0, std::numeric_limits<std::int32_t>::max()}, ProgressRanks::Stage}),
};

}  // namespace

// The stages are the level's own children: the chosen one is shown as it stands. Building a
// second copy of it beside the original would show its pieces twice.
void MultiStageLevel::Configure() {
    if (StageIndex < 0 || static_cast<std::size_t>(StageIndex) >= _stages.size() ||
        !_stages[static_cast<std::size_t>(StageIndex)]) {
        throw std::out_of_range("MultiStageLevel on \"" + Object().Path() + "\" has no stage " +
                                std::to_string(StageIndex) + " (it has " +
                                std::to_string(_stages.size()) + ")");
    }
    for (const Platform::Ref<Stage>& stage : _stages) {
        if (stage) {
            stage->SetActive(false);
        }
    }
    _currentStage = _stages[static_cast<std::size_t>(StageIndex)];
    _currentStage->SetActive(true);
}

void MultiStageLevel::Unload() {
    StageIndex = 0;
    Platform::Engine::Get().DestroyOverFrames(Object());
}

}  // namespace Trellis
