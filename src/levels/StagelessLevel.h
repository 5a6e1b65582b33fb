#pragma once

#include "levels/Level.h"

namespace Trellis {

/// A level of one piece: it configures and activates itself through its own behaviours.
class StagelessLevel : public Level {
public:
    /// Leaves Progress as it is.
    void Configure() override {}
    void Activate() override {}
    void Unload() override;

    /// Debug builds: completes the level (Game::LevelComplete) in the frame the space key goes
    /// down.
    void Update() override;
};

}  // namespace Trellis
