#pragma once

#include "platform/base/Color.h"
#include "platform/scene/Behaviour.h"

namespace Brewline {

/// Paints every mesh of its object and the objects below it in one flat colour when it is
/// created: the dark shape of a model whose identity is still a secret (a coffee kind the player
/// has not reached). Reuses the model's own meshes, so the shape always matches the model.
class Silhouette final : public Platform::Behaviour {
public:
    /// Designer-set: the flat colour (linear RGBA 0..1).
    Platform::Color color{0.1f, 0.09f, 0.12f, 1.0f};

    void Awake() override;
};

}  // namespace Brewline
