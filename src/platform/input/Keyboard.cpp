#include "platform/input/Keyboard.h"

#include <array>

#include "platform/base/StaticReset.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

constexpr std::size_t kKeyCount = 1;

struct KeyState {
    bool held = false;
    std::int64_t downFrame = -1;  // the frame in which the key counts as pressed
};

std::array<KeyState, kKeyCount> keys{};

const StaticReset resetKeyboard{"Platform::Keyboard", [] { keys = {}; }};

KeyState& StateOf(KeyCode key) {
    return keys[static_cast<std::size_t>(key)];
}

}  // namespace

bool Keyboard::GetKey(KeyCode key) {
    return StateOf(key).held;
}

bool Keyboard::GetKeyDown(KeyCode key) {
    return StateOf(key).downFrame == Time::FrameCount();
}

void Keyboard::SetKey(KeyCode key, bool down) {
    KeyState& state = StateOf(key);
    if (down && !state.held) {
        // Reported between frames: the press belongs to the frame that starts next.
        state.downFrame = Time::FrameCount() + 1;
    }
    state.held = down;
}

}  // namespace Platform
