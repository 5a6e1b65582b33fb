#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Ray.h"
#include "platform/render/Color.h"
#include "platform/render/Screen.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

/// The eye the scene is drawn from.
///
/// View convention: the camera looks along its transform's Forward (+Z), Up is the top of the
/// screen and Right its right side, as the world axes are for an unrotated camera. A board seen
/// from above is a camera turned 90 degrees about X (looking down -Y, world +Z at the top of the
/// screen). Scale on the camera's object is ignored.
///
/// Projection is orthographic by default, with OrthographicSize() world units from the centre of
/// the view to its top edge (half the view height); the width follows the viewport's aspect.
/// Perspective uses a vertical field of view.
///
/// The main camera (Main()) is the first enabled camera on an active object tagged "MainCamera",
/// else the first enabled camera; only the main camera draws.
class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    [[nodiscard]] static Camera* Main();

    [[nodiscard]] bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    /// World units from the view's centre to its top edge; values below 0.0001 are raised to it.
    [[nodiscard]] float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    /// Vertical field of view in degrees, 1..179.
    [[nodiscard]] float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Distances along Forward of the nearest and farthest drawn depth (near > 0, far > near).
    [[nodiscard]] float NearClipPlane() const { return _near; }
    [[nodiscard]] float FarClipPlane() const { return _far; }
    void SetClipPlanes(float nearPlane, float farPlane);
    /// Fills the viewport before the scene is drawn.
    [[nodiscard]] const Color& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& color) { _background = color; }

    /// The rectangle of the screen this camera draws in (the letterbox, Screen::ViewportRect()).
    [[nodiscard]] ScreenRect PixelRect() const { return Screen::ViewportRect(); }
    [[nodiscard]] float Aspect() const;

    /// World to the GL eye space (right-handed, looking down -Z).
    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix() const;
    [[nodiscard]] glm::mat4 ViewProjectionMatrix() const {
        return ProjectionMatrix() * ViewMatrix();
    }

    /// The screen pixel (x, y) of a world point (Screen's pixels and axes); z is its distance
    /// in front of the camera along Forward (negative behind it).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point at screen pixel (x, y) and distance z in front of the camera.
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The ray from the near plane through screen pixel `screen`, pointing into the scene.
    [[nodiscard]] Ray ScreenPointToRay(glm::vec2 screen) const;
    /// The ray this camera sees `worldPoint` along: from the camera (perspective), or along the
    /// view direction from the near plane's depth (orthographic), so that whatever stands in
    /// front of the point in the view is met first.
    [[nodiscard]] Ray RayThroughWorldPoint(const glm::vec3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _orthographic = true;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    Color _background{0.19f, 0.3f, 0.47f, 1.0f};
};

}  // namespace Platform
