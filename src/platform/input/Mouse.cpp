/*
 * Holds the buttons and the cursor position in one file-wide MouseState. Button changes carry the
 * frame they count in, and the down and up queries match that stamp against the current frame. The
 * position has no stamp, so a new one shows at once, even in the middle of a frame.
 */
#include "platform/input/Mouse.h"

#include <array>

#include "platform/base/StaticReset.h"
#include "platform/input/detail/ButtonState.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

struct MouseState {
    std::array<ButtonState, static_cast<std::size_t>(MouseButton::Count)> buttons{};
    glm::vec2 position{0.0f};
};

MouseState mouse;

const StaticReset resetMouse{"Platform::Mouse", [] { mouse = {}; }};

ButtonState& StateOf(MouseButton button) {
    return mouse.buttons.at(static_cast<std::size_t>(button));
}

}  // namespace

bool Mouse::GetButton(MouseButton button) {
    return StateOf(button).held;
}

bool Mouse::GetButtonDown(MouseButton button) {
    return StateOf(button).WentDown(Time::FrameCount());
}

bool Mouse::GetButtonUp(MouseButton button) {
    return StateOf(button).WentUp(Time::FrameCount());
}

glm::vec2 Mouse::Position() {
    return mouse.position;
}

void Mouse::SetButton(MouseButton button, bool down) {
    // Reported after frame 7, the change is stamped 8.
    SetButton(button, down, Time::FrameCount() + 1);
}

void Mouse::SetButton(MouseButton button, bool down, std::int64_t frame) {
    StateOf(button).Set(down, frame);
}

void Mouse::SetPosition(glm::vec2 screenPixels) {
    mouse.position = screenPixels;
}

}  // namespace Platform
