#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "platform/physics/Bounds.h"
#include "platform/scene/Behaviour.h"

namespace Trellis {
class Level;
}

namespace Brewline {

/// How an orthographic view frames its content: the share of the view's width left free on
/// each side, and the shares of its height that the HUD covers at the top and at the bottom.
struct Framing {
    float margin = 0.03f;
    float topInset = 0.16f;
    float bottomInset = 0.17f;
};

/// Where an orthographic camera stands and how much it sees.
struct OrthographicView {
    glm::vec3 position{0.0f};
    /// Half the view's height, in world units.
    float size = 1.0f;
};

/// The view of a camera turned by `rotation` that frames the world box `content`: the content's
/// width across the view fills it less the margins, and the content stands centred in the
/// band between the insets (the view grows when the content would not fit that band's height).
/// The camera moves only across its own view (its right and up axes) from `position`.
/// `aspect`: the view's width over its height.
[[nodiscard]] OrthographicView FitOrthographic(const Platform::Bounds& content,
                                               const glm::quat& rotation, const glm::vec3& position,
                                               float aspect, const Framing& framing);

/// Keeps the level in view on the main camera: when a level is built, when the screen changes
/// size, and when something else set the camera's size (the level controller's designed size),
/// it frames the level's pieces (its cups and bombs, its holder slots and the box at the serving
/// station) with FitOrthographic, from the camera's place in content. Sits on the camera's
/// object; with no level or no camera it leaves the camera as it is.
class CameraFit final : public Platform::Behaviour {
public:
    // Designer-set: the Framing's shares.
    float margin = Framing{}.margin;
    float topInset = Framing{}.topInset;
    float bottomInset = Framing{}.bottomInset;
    /// Half the size of the room a cup, bomb or holder slot takes about its place (world units).
    glm::vec3 pieceHalfSize{0.5f, 1.2f, 0.5f};
    /// Half the size of a customer box's room, and where its middle lies from the box's place
    /// on the belt: a box stands on its place, its open lid rising behind it.
    glm::vec3 boxHalfSize{1.0f, 1.5f, 0.9f};
    glm::vec3 boxCentre{0.0f};

    /// The level's pieces as one world box (pieces padded by their half sizes); empty (min =
    /// max = 0) when the level has none.
    [[nodiscard]] Platform::Bounds ContentOf(const Trellis::Level& level) const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnLevelBuild(Trellis::Level& level);
    void Fit();

    glm::vec3 _designedPosition{0.0f};
    Platform::Ref<Trellis::Level> _level;
    glm::ivec2 _fittedScreen{0};
    float _fittedSize = 0.0f;
    bool _listening = false;
};

}  // namespace Brewline
