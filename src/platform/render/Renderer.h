#pragma once

#include "platform/scene/Behaviour.h"

namespace Platform {

class FrameBuilder;

/// Base of the components that draw (meshes, sprites, particles, world text). A renderer is in
/// the render system's list while it is enabled on an active object, so nothing draws for
/// inactive objects or disabled renderers.
class Renderer : public Behaviour {
public:
    /// Adds this renderer's draws to the frame.
    virtual void Collect(FrameBuilder& frame) const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
