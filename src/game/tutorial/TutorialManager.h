#pragma once

#include <cstdint>

#include "core/IInit.h"
#include "core/Singleton.h"

namespace Trellis {

/// The framework's tutorial manager. The game's tutorial lives in the first level's template
/// (Brewline::TutorialController) and does not use it: Init does nothing, and nothing reads or
/// writes the stage, which is not saved.
class TutorialManager : public Singleton<TutorialManager>, public IInit {
public:
    std::uint8_t TutorialStage = 0;

    void Init() override {}
};

}  // namespace Trellis
