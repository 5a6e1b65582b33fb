#pragma once

#include <cstdint>
#include <vector>

#include "levels/Level.h"
#include "levels/Stage.h"
#include "platform/base/Ref.h"

namespace Trellis {

/// A level made of stages (children of the level), of which one is shown.
class MultiStageLevel : public Level {
public:
    /// The stage to show. Persisted, default 0; set back to 0 when the level is unloaded.
    static inline std::int32_t StageIndex = 0;

    /// Designer-set: the level's stages.
    std::vector<Platform::Ref<Stage>> _stages;
    /// The stage shown, set by Configure.
    Platform::Ref<Stage> _currentStage;

    /// Shows stage StageIndex and hides the others; Progress is left as it is. Throws
    /// std::out_of_range naming the level when StageIndex selects no stage.
    void Configure() override;
    void Activate() override {}
    void Unload() override;
};

}  // namespace Trellis
