#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

/// A directional light: it shines along its transform's Forward with colour x intensity. The
/// first enabled light lights the scene; with none, a soft light from the upper front is used.
/// The ambient term is the render system's (RenderSystem::SetAmbientLight).
class Light : public Behaviour {
public:
    [[nodiscard]] const Color& LightColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    [[nodiscard]] float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{1.0f};
    float _intensity = 1.0f;
};

}  // namespace Platform
