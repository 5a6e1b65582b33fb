#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/Engine.h"
#include "support/Stepping.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Brewline {
class Coffee;
class CupHolderController;
}  // namespace Brewline

namespace Brewline::Testing {

/// A game level built from a template file, with the managers a level talks to (sound and
/// vibration recorded, not played), stepped at a fixed 60 frames per second.
///
/// Content comes from the shipped content folder, so the level can use the shipped prefabs;
/// the level file itself may live anywhere (tests keep theirs next to the test).
class GameLevelFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    GameLevelFixture();

    /// Builds the level in `file` (a path from the source tree's root) under no parent.
    Platform::SceneObject& BuildLevel(const std::string& file);
    /// Steps whole frames for at least `seconds` of game time.
    void Run(float seconds);
    /// Steps frames until `done()` holds, for at most `limitSeconds`; true if it held.
    template <typename Done>
    bool RunUntil(Done done, float limitSeconds) {
        return ::Testing::StepUntil(engine, kDt, done, limitSeconds);
    }
    /// Taps the collider seen from above at the object's position (as a player's finger would).
    bool TapOn(const Platform::SceneObject& object);

    /// The cup standing in cell (row, column) of the level's board ("Board/Cell r c/Cup"); a
    /// cup put into a box has left its cell. Throws std::runtime_error naming the path if none.
    static Coffee& CupAt(const Platform::SceneObject& level, int row, int column);
    /// The level's holder row ("HolderRow"); throws std::runtime_error if none.
    static CupHolderController& HolderRowOf(const Platform::SceneObject& level);

    Platform::Engine engine;
    Platform::ContentLibrary library;
    Platform::RecordingHaptics* haptics = nullptr;
};

}  // namespace Brewline::Testing
