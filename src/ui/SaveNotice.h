#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Behaviour.h"

namespace Trellis::UI {

/// A small line at the top of the screen while the progress cannot be saved, saying so and why
/// ("Progress could not be saved: No space left on device"). It shows when a save fails
/// (Save::OnSaveFailed) and goes when one succeeds (Save::OnSaved); every save moment tries
/// again, so it stays only as long as the fault does.
///
/// Sits on an always-active object; its first child holds the text and is what shows and hides.
class SaveNotice final : public Platform::Behaviour {
public:
    /// What the player reads for a save error: the system's reason, the message's last clause.
    [[nodiscard]] static std::string NoticeText(std::string_view error);

    void Awake() override;
    /// Collects a level-end save written off the frame once it has ended, so its failure shows.
    void Update() override;
    void OnDestroy() override;

private:
    void Show(const std::string& error);
    void Hide();
};

}  // namespace Trellis::UI
