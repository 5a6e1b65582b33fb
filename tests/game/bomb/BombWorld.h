#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/GameLevelFixture.h"

namespace Platform {
class AudioSource;
class Outline;
class ParticleEffect;
class SceneObject;
}  // namespace Platform

namespace Brewline {

class Bomb;
class Coffee;

namespace Testing {

/// The bomb fixture level (tests/game/bomb/BombLevel.json), front row (row 0) next to the holder
/// row; B is a blocked bomb:
///
///     row 2   Americano#   Americano     Americano#    the middle one free, but boxed in
///     row 1   B (30 s)     B (timer)     Latte#        the middle bomb is the one under test
///     row 0   Latte        Latte         Americano     free
///
/// The front Latte leaving frees the middle bomb; the middle bomb disarmed frees its neighbours
/// (the side bomb, the locked Latte, the boxed-in Americano) and opens its cell. The sounds play
/// on a pool of channels, each effect with a clip of its own name.
class BombWorld : public GameLevelFixture {
protected:
    BombWorld();

    /// Builds the level with the middle bomb's designer-set timer and free flag.
    Platform::SceneObject& Build(int timer, bool free = false);

    [[nodiscard]] Bomb& Middle() const { return BombAt("Cell 1 1"); }
    [[nodiscard]] Bomb& Side() const { return BombAt("Cell 1 0"); }
    [[nodiscard]] Bomb& BombAt(const std::string& cell) const;
    [[nodiscard]] Coffee& Cup(int row, int column) const;

    // The bomb prefab's parts.
    static Platform::SceneObject& Model(const Bomb& bomb);
    static Platform::SceneObject& Triggers(const Bomb& bomb);
    static Platform::Outline& OutlineOf(const Bomb& bomb);
    /// The effect at `path` under the bomb's upright node ("Effects/Explosion").
    static Platform::ParticleEffect& Effect(const Bomb& bomb, const std::string& path);
    static Platform::ParticleEffect& Fuse(const Bomb& bomb);
    static std::string Label(const Bomb& bomb);

    /// Every sound playing now, by clip name, with its pitch.
    [[nodiscard]] std::vector<std::pair<std::string, float>> SoundsPlaying() const;
    /// Steps until the middle bomb's label changes (at most `limit` seconds); the game time then.
    double NextTick(float limit = 1.5f);
    /// Past the bake (0.25 s) and the pop-in, with the bombs counting.
    void Settle() { Run(1.0f); }

    Platform::SceneObject* level = nullptr;

private:
    std::vector<Platform::AudioSource*> _channels;
};

}  // namespace Testing
}  // namespace Brewline
