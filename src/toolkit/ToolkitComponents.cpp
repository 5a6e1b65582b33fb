/*
 * Tells the component registry which behaviours content may use and which of their members it may
 * set, pairing each text name with a member pointer. The single public function runs two private
 * groups, then registers the ragdoll and its enum itself. Nothing is kept here: all results go
 * into the registry passed in.
 */
#include "toolkit/ToolkitComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "toolkit/CameraLerp.h"
#include "toolkit/CameraPan.h"
#include "toolkit/CursorScript.h"
#include "toolkit/Joystick.h"
#include "toolkit/Ragdoll.h"
#include "toolkit/ThirdPersonControllerAnimationEvents.h"

namespace Trellis {
namespace {

// The string in each Field call is the name the registry receives, and it is separate from the C++
// identifier. Renaming a member therefore leaves its registered name as it was, unless the string
// is changed too.
void RegisterCameraControls(Platform::ComponentRegistry& registry) {
    registry.Register<CameraLerp>()
        .Field("_direction", &CameraLerp::_direction)
        .Field("_panPower", &CameraLerp::_panPower)
        .Field("_length", &CameraLerp::_length)
        .Field("_t", &CameraLerp::_t);
    registry.Register<CameraPan>()
        .Field("_panPower", &CameraPan::_panPower)
        .Field("_lockX", &CameraPan::_lockX)
        .Field("_lockY", &CameraPan::_lockY);
    registry.Register<CursorScript>()
        .Field("_default", &CursorScript::_default)
        .Field("_click", &CursorScript::_click)
        .Field("_image", &CursorScript::_image)
        .Field("_offset", &CursorScript::_offset);
}

void RegisterArcadeIdle(Platform::ComponentRegistry& registry) {
    using ArcadeIdle::Joystick;
    using ArcadeIdle::ThirdPersonControllerAnimationEvents;
    registry.Register<Joystick>()
        .Field("_circle", &Joystick::_circle)
        .Field("_parent", &Joystick::_parent);
    // The controller pointer is not registered, because Start finds it among the parents.
    registry.Register<ThirdPersonControllerAnimationEvents>()
        .Field("LandingAudioClip", &ThirdPersonControllerAnimationEvents::LandingAudioClip)
        .Field("FootstepAudioClips", &ThirdPersonControllerAnimationEvents::FootstepAudioClips)
        .Field("FootstepAudioVolume", &ThirdPersonControllerAnimationEvents::FootstepAudioVolume);
}

}  // namespace

void RegisterToolkitComponents(Platform::ComponentRegistry& registry) {
    RegisterCameraControls(registry);
    RegisterArcadeIdle(registry);
    // Registered ahead of the ragdoll, whose _preset field has this type.
    registry.RegisterEnum<Ragdoll::Preset>(
        {{"Realistic", Ragdoll::Preset::Realistic}, {"Casual", Ragdoll::Preset::Casual}});
    // showInspector is not among the fields, so a new ragdoll starts with its default, true.
    registry.Register<Ragdoll>()
        .MenuPath("Trellis/Ragdoll")
        .DisallowMultiple()
        .Field("_isActive", &Ragdoll::_isActive)
        .Field("_weight", &Ragdoll::_weight)
        .Field("_preset", &Ragdoll::_preset);
}

}  // namespace Trellis
