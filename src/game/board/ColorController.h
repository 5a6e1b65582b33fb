#pragma once

#include <memory>
#include <vector>

#include "platform/render/Color.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class MeshRenderer;
class Transform;
struct Material;
}  // namespace Platform

namespace Brewline {

/// Designer tooling of a level template: gives its ground tiles, holder slots and serving slots
/// their colours and its background its material. Runs from OnValidate only; the result is
/// stored with the template.
class ColorController final : public Platform::Behaviour {
public:
    std::shared_ptr<const Platform::Material> backgroundMat;
    Platform::Color groundColor{1.0f};
    Platform::Color cupHolderColor{1.0f};
    Platform::Color coffeeSlotColor{1.0f};
    std::vector<Platform::MeshRenderer*> background;
    /// Each child tile carries a sprite renderer.
    Platform::Transform* groundParent = nullptr;
    /// The first child of each slot carries a sprite renderer; the last two slots keep theirs.
    Platform::Transform* cupHolderParent = nullptr;
    /// The first child of each slot carries a sprite renderer.
    Platform::Transform* coffeeSlotParent = nullptr;

    void UpdateColors();

    void OnValidate() override { UpdateColors(); }
};

}  // namespace Brewline
