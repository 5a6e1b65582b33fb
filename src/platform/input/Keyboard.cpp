/*
 * Keeps one ButtonState per KeyCode in a file-wide array. The edge queries compare the frame
 * stamped by a key's last change with Time::FrameCount(), so nothing has to be cleared when a
 * frame ends.
 */
#include "platform/input/Keyboard.h"

#include <array>

#include "platform/base/StaticReset.h"
#include "platform/input/detail/ButtonState.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

std::array<ButtonState, static_cast<std::size_t>(KeyCode::Count)> keys{};

const StaticReset resetKeyboard{"Platform::Keyboard", [] { keys = {}; }};

ButtonState& StateOf(KeyCode key) {
    // at() throws for KeyCode::Count or beyond instead of reading past the array.
    return keys.at(static_cast<std::size_t>(key));
}

}  // namespace

bool Keyboard::GetKey(KeyCode key) {
    return StateOf(key).held;
}

bool Keyboard::GetKeyDown(KeyCode key) {
    return StateOf(key).WentDown(Time::FrameCount());
}

bool Keyboard::GetKeyUp(KeyCode key) {
    return StateOf(key).WentUp(Time::FrameCount());
}

void Keyboard::SetKey(KeyCode key, bool down) {
    SetKey(key, down, Time::FrameCount() + 1);
}

void Keyboard::SetKey(KeyCode key, bool down, std::int64_t frame) {
    StateOf(key).Set(down, frame);
}

}  // namespace Platform
