/*
 * Makes the render components known to the component registry, with their properties under fixed
 * names. Asset kinds and enums are declared ahead of the components whose properties use them.
 * Each property is bound to the component's own getter and setter, so a value set by name obeys
 * the same rules as one set in code: an outlineWidth of -3 becomes 0.
 */
#include "platform/render/RenderComponents.h"

#include <span>

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace Platform {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Assets().DeclareKind<const Mesh>(
        "mesh", [](std::string_view name) { return Meshes::Find(name); });
    // Declared by name alone, with no lookup function, unlike mesh and sprite.
    registry.Assets().DeclareKind<const Material>("material");
    registry.Assets().DeclareKind<const Sprite>(
        "sprite", [](std::string_view name) { return Sprites::Find(name); });
    // ParticlePresetFromName searches the same table, so a preset added there reaches both.
    registry.RegisterEnum<ParticlePreset>(std::span(kParticlePresetNames));

    // The colour setter changes only the colour in this renderer's own material; its texture and
    // unlit flag stay as they are.
    registry.Register<MeshRenderer>()
        .Property("mesh", &MeshRenderer::GetMesh, &MeshRenderer::SetMesh)
        .Property("color", &MeshRenderer::GetColor, &MeshRenderer::SetColor);
    registry.Register<SpriteRenderer>()
        .Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite)
        .Property("color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor);
    registry.Register<Camera>()
        .Property("orthographic", &Camera::Orthographic, &Camera::SetOrthographic)
        .Property("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
        .Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor);
    registry.Register<Light>()
        .Property("color", &Light::LightColor, &Light::SetColor)
        .Property("intensity", &Light::Intensity, &Light::SetIntensity);
    registry.Register<Outline>()
        .Property("outlineWidth", &Outline::OutlineWidth, &Outline::SetOutlineWidth)
        .Property("outlineColor", &Outline::OutlineColor, &Outline::SetOutlineColor);
    // The single settings are not exposed: setting the preset replaces all of them through
    // SetPreset.
    registry.Register<ParticleEffect>()
        .Property("preset", &ParticleEffect::Preset, &ParticleEffect::SetPreset)
        .Property("playOnAwake", &ParticleEffect::PlayOnAwake, &ParticleEffect::SetPlayOnAwake);
    registry.Register<WorldText>()
        .Property("text", &WorldText::Text, &WorldText::SetText)
        .Property("fontSize", &WorldText::FontSize, &WorldText::SetFontSize)
        .Property("color", &WorldText::GetColor, &WorldText::SetColor);
    // These are the names for the type of Animator's `controller` property; a further preset needs
    // its own entry here to have a name.
    registry.RegisterEnum<AnimatorPreset>({{"None", AnimatorPreset::None},
                                           {"Box", AnimatorPreset::Box},
                                           {"Character", AnimatorPreset::Character}});
    registry.Register<Animator>().Property("controller", &Animator::Preset, &Animator::SetPreset);
}

}  // namespace Platform
