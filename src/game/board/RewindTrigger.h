#pragma once

#include "platform/scene/Behaviour.h"

namespace Brewline {

class RewindController;

/// On each rewind volume of a cup: which record of the cup's RewindController it fills.
class RewindTrigger final : public Platform::Behaviour {
public:
    RewindController* rewindController = nullptr;
    /// 1 to 4.
    int triggerId = 0;

    /// Records a cup (a collider tagged "Coffee") entering the volume, with its state now.
    void OnTriggerEnter(Platform::Collider& other) override;
};

}  // namespace Brewline
