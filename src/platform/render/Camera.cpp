/*
 * Builds the view and projection matrices from the camera's transform and settings, and converts
 * between world points, screen pixels and rays. The pixel rectangle supplies both the aspect ratio
 * and the mapping to device coordinates. The z of a screen point is its distance along the
 * camera's forward axis, so a result of WorldToScreenPoint can be passed back to
 * ScreenToWorldPoint.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Screen pixels to normalised device x, y in [-1, 1] over the camera's rectangle.
glm::vec2 ToNdc(const ScreenRect& rect, glm::vec2 screen) {
    // For a rectangle at x = 100 with width 800, pixel 500 maps to 0. y is not flipped.
    return {(screen.x - rect.x) / rect.width * 2.0f - 1.0f,
            (screen.y - rect.y) / rect.height * 2.0f - 1.0f};
}

}  // namespace

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    // Gives null without an engine or a render system, so callers have to check.
    RenderSystem* system = engine ? engine->FindSystem<RenderSystem>() : nullptr;
    return system ? system->MainCamera() : nullptr;
}

void Camera::SetOrthographicSize(float size) {
    _orthographicSize = std::max(size, 0.0001f);
}

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Near is settled first because far is clamped against it; the projection divides by their
    // difference.
    _near = std::max(nearPlane, 0.0001f);
    _far = std::max(farPlane, _near + 0.001f);
}

float Camera::Aspect() const {
    const ScreenRect rect = PixelRect();
    return rect.height > 0.0f ? rect.width / rect.height : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The transform's scale is left out, so scaling the camera does not change the view.
    const glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The world looks along +Z, GL's eye space along -Z: mirror Z after leaving the world.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (_orthographic) {
        const float h = _orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, _near, _far);
    }
    return glm::perspective(glm::radians(_fieldOfView), aspect, _near, _far);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    const Transform& t = GetTransform();
    // Measured along forward, so it means the same in both projections and is negative behind the
    // camera.
    const float depth = glm::dot(world - t.Position(), t.Forward());
    // In perspective, w reaches 0 in the plane through the camera, where the divide has no usable
    // result.
    if (std::fabs(clip.w) < 1e-12f) {
        return {0.0f, 0.0f, depth};
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const ScreenRect rect = PixelRect();
    return {rect.x + (ndc.x * 0.5f + 0.5f) * rect.width,
            rect.y + (ndc.y * 0.5f + 0.5f) * rect.height, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform& t = GetTransform();
    const glm::vec2 ndc = ToNdc(PixelRect(), glm::vec2(screen));
    // Half the visible height at that depth: fixed in orthographic, growing with depth in
    // perspective. A 60 degree view at depth 10 gives about 5.77.
    const float halfHeight =
        _orthographic ? _orthographicSize : screen.z * std::tan(glm::radians(_fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * Aspect();
    return t.Position() + t.Forward() * screen.z + t.Right() * (ndc.x * halfWidth) +
           t.Up() * (ndc.y * halfHeight);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    // The ray starts on the near plane; in perspective its direction needs that point to differ
    // from the camera's position.
    const glm::vec3 origin = ScreenToWorldPoint({screen, _near});
    const glm::vec3 direction = _orthographic ? GetTransform().Forward()
                                              : glm::normalize(origin - GetTransform().Position());
    return {origin, direction};
}

Ray Camera::RayThroughWorldPoint(const glm::vec3& worldPoint) const {
    const Transform& t = GetTransform();
    if (_orthographic) {
        const float depth = glm::dot(worldPoint - t.Position(), t.Forward());
        // Backs up along forward to the near plane: depth 12 with near 0.3 moves back 11.7. The
        // perspective ray starts at the camera itself.
        const float back = depth - _near;
        return {worldPoint - t.Forward() * back, t.Forward()};
    }
    return {t.Position(), glm::normalize(worldPoint - t.Position())};
}

void Camera::OnEnable() {
    RenderSystem::Get().Add(*this);
}
void Camera::OnDisable() {
    RenderSystem::Get().Remove(*this);
}

}  // namespace Platform
