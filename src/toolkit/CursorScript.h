#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/scene/Behaviour.h"

namespace Platform {
struct Sprite;
class UIImage;
}  // namespace Platform

namespace Trellis {

/// A UI picture that follows the mouse: each frame the object stands at the mouse position
/// (screen pixels, z 0) + `_offset`, and `_image` shows `_click` from the frame the left button
/// goes down and `_default` from the frame it goes up (both in one frame: `_click`).
class CursorScript : public Platform::Behaviour {
public:
    void Update() override;

    std::shared_ptr<const Platform::Sprite> _default;
    std::shared_ptr<const Platform::Sprite> _click;
    Platform::UIImage* _image = nullptr;
    glm::vec3 _offset{0.0f};
};

}  // namespace Trellis
