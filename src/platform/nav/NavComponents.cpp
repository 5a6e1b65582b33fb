/*
 * Tells the component registry which fields the navigation components have and how each is read
 * and written. The agent and the obstacle bind a name to a getter and setter pair. The surface
 * keeps its numbers together in one settings struct, so BuildSetting makes a custom field for each
 * of them from a pointer to the struct's member.
 */
#include "platform/nav/NavComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"

namespace Platform {
namespace {

// One number of the surface's build settings, written as its own field ("agentRadius": 0.4).
FieldSpec BuildSetting(std::string name, float NavMeshBuildSettings::*member) {
    constexpr double kLimit = 1.0e6;
    return {
        .name = std::move(name),
        .read = [member](const FieldInput& in) -> FieldSetter {
            // The number is parsed here, when the input is read; the returned setter carries only
            // the value and the member pointer, so it does not need the input when it is applied
            // to a component.
            return [member, value = static_cast<float>(in.ReadNumber(kLimit))](
                       Component& component, const BuildScope& /*scope*/) {
                // The cast is unchecked, so these fields may be registered on NavMeshSurface only.
                auto& surface = static_cast<NavMeshSurface&>(component);
                // Changes one member of the current settings and sets the whole struct again, so
                // fields applied one after another add up: setting cellSize keeps an agentRadius
                // of 0.4 set just before.
                NavMeshBuildSettings settings = surface.BuildSettings();
                settings.*member = value;
                surface.SetBuildSettings(settings);
            };
        },
        .write =
            [member](const Component& component, FieldOutput& /*out*/) {
                return FieldOutput::Float(
                    static_cast<const NavMeshSurface&>(component).BuildSettings().*member);
            },
    };
}

}  // namespace

void RegisterNavComponents(ComponentRegistry& registry) {
    // These strings, like the field names below, are what content spells out; renaming one breaks
    // content that uses it.
    registry.RegisterEnum<NavMeshObstacleShape>(
        {{"Cylinder", NavMeshObstacleShape::Cylinder}, {"Box", NavMeshObstacleShape::Box}});
    registry.Register<NavMeshSurface>()
        .CustomField(BuildSetting("agentRadius", &NavMeshBuildSettings::agentRadius))
        .CustomField(BuildSetting("agentHeight", &NavMeshBuildSettings::agentHeight))
        .CustomField(BuildSetting("maxSlope", &NavMeshBuildSettings::maxSlope))
        .CustomField(BuildSetting("stepHeight", &NavMeshBuildSettings::stepHeight))
        .CustomField(BuildSetting("cellSize", &NavMeshBuildSettings::cellSize));

    registry.Register<NavMeshAgent>()
        .Property("speed", &NavMeshAgent::Speed, &NavMeshAgent::SetSpeed)
        .Property("acceleration", &NavMeshAgent::Acceleration, &NavMeshAgent::SetAcceleration)
        .Property("angularSpeed", &NavMeshAgent::AngularSpeed, &NavMeshAgent::SetAngularSpeed)
        .Property("radius", &NavMeshAgent::Radius, &NavMeshAgent::SetRadius)
        .Property("height", &NavMeshAgent::Height, &NavMeshAgent::SetHeight)
        .Property("stoppingDistance", &NavMeshAgent::StoppingDistance,
                  &NavMeshAgent::SetStoppingDistance);
    registry.Register<NavMeshObstacle>()
        .Property("shape", &NavMeshObstacle::Shape, &NavMeshObstacle::SetShape)
        .Property("center", &NavMeshObstacle::Center, &NavMeshObstacle::SetCenter)
        .Property("radius", &NavMeshObstacle::Radius, &NavMeshObstacle::SetRadius)
        .Property("height", &NavMeshObstacle::Height, &NavMeshObstacle::SetHeight)
        .Property("size", &NavMeshObstacle::Size, &NavMeshObstacle::SetSize);
}

}  // namespace Platform
