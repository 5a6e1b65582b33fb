#pragma once

#include "platform/scene/Behaviour.h"

namespace Brewline {

class Coffee;

/// The boosters' side of the level root, next to LevelController: what the rewind needs to know
/// of the cup moved last.
class HelperController final : public Platform::Behaviour {
public:
    /// Rewinds allowed for the cup moved last: every accepted tap sets it to 1, a rewind takes 1.
    int rewindCounter = 0;
    /// The cup moved last by a tap; cleared when it is served by walking into the box or when its
    /// rewind completes.
    Coffee* lastCoffee = nullptr;
};

}  // namespace Brewline
