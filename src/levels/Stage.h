#pragma once

#include "levels/IConfigure.h"
#include "platform/scene/Behaviour.h"

namespace Trellis {

/// One stage of a MultiStageLevel: a child object of the level shown on its own.
class Stage : public Platform::Behaviour, public IConfigure {
public:
    void Configure() override {}
    /// Activates or deactivates the stage's scene object.
    void SetActive(bool active);
};

}  // namespace Trellis
