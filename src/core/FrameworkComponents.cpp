/*
 * Tells the content registry which framework behaviours content may name and which of their
 * members it may set. The strings are the names content uses, so renaming one breaks content that
 * still has the old name.
 */
#include "core/FrameworkComponents.h"

#include "core/FrameWork.h"
#include "levels/LevelManagerMulti.h"
#include "levels/LevelManagerSingle.h"
#include "levels/MultiStageLevel.h"
#include "levels/Stage.h"
#include "levels/StagelessLevel.h"
#include "platform/content/ComponentRegistry.h"

namespace Trellis {

void RegisterFrameworkComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Core::FrameWork>();
    registry.Register<LevelManagerMulti>()
        .Field("_startingLevels", &LevelManagerMulti::_startingLevels)
        .Field("_loopLevels", &LevelManagerMulti::_loopLevels)
        .Field("_hardLevels", &LevelManagerMulti::_hardLevels);
    registry.Register<LevelManagerSingle>().Field("_currentLevel",
                                                  &LevelManagerSingle::_currentLevel);
    // LevelID is declared in Level, yet both level kinds list it, each in its own registration.
    registry.Register<StagelessLevel>().Field("LevelID", &Level::LevelID);
    registry.Register<MultiStageLevel>()
        .Field("LevelID", &Level::LevelID)
        .Field("_stages", &MultiStageLevel::_stages);
    registry.Register<Stage>();
}

}  // namespace Trellis
