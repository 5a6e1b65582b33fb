/*
 * Moves the object to the mouse each frame, then swaps the sprite only on button edges; without an
 * image the position still updates and the swap is skipped.
 */
#include "toolkit/CursorScript.h"

#include "platform/input/Mouse.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIImage.h"

namespace Trellis {

void CursorScript::Update() {
    const glm::vec2 mouse = Platform::Mouse::Position();
    GetTransform().SetPosition(glm::vec3(mouse, 0.0f) + _offset);
    if (!_image) {
        return;
    }
    if (Platform::Mouse::GetButtonDown(Platform::MouseButton::Left)) {
        _image->SetSprite(_click);
    } else if (Platform::Mouse::GetButtonUp(Platform::MouseButton::Left)) {
        _image->SetSprite(_default);
    }
}

}  // namespace Trellis
