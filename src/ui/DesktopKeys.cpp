/*
 * Polls the keyboard once per frame and turns key presses into a full-screen switch or an Escape
 * action. The two checks are independent, so both can act in the same frame.
 */
#include "ui/DesktopKeys.h"

#include <algorithm>

#include "platform/input/Keyboard.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "ui/IClosable.h"
#include "ui/SettingsPanel.h"

namespace Trellis::UI {
namespace {

using Platform::Keyboard;
using Platform::KeyCode;

bool FullScreenAsked() {
    const bool alt = Keyboard::GetKey(KeyCode::LeftAlt) || Keyboard::GetKey(KeyCode::RightAlt);
    // Alt counts while held but Return only in the frame it goes down, so keeping both pressed
    // switches once.
    return Keyboard::GetKeyDown(KeyCode::F11) || (alt && Keyboard::GetKeyDown(KeyCode::Return));
}

}  // namespace

void DesktopKeys::Update() {
    if (FullScreenAsked()) {
        Platform::Screen::SetFullScreen(!Platform::Screen::FullScreen());
    }
    if (Keyboard::GetKeyDown(KeyCode::Escape)) {
        Escape();
    }
}

void DesktopKeys::Escape() {
    const Platform::Engine& engine = Platform::Engine::Get();
    const auto closables = engine.FindObjectsOfType<IClosable>();
    // Searching from the back finds the last open panel in the list first.
    const auto open = std::find_if(closables.rbegin(), closables.rend(),
                                   [](const IClosable* closable) { return closable->IsOpen(); });
    if (open != closables.rend()) {
        (*open)->Close();
        // One press does one thing: after closing a panel it must not also open the settings.
        return;
    }
    if (SettingsPanel* settings = engine.FindObjectOfType<SettingsPanel>()) {
        settings->Activate();
    }
}

}  // namespace Trellis::UI
