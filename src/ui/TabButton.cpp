/*
 * Drives one tab: Init fills in its look and connects its button, and a click changes the
 * background and then raises Clicked. A click changes this tab alone, so the tab selected before
 * keeps its active background until its OnDeselected is called.
 */
#include "ui/TabButton.h"

#include <string_view>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace Trellis::UI {
namespace {

std::string Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kBlanks);
    // Empty or all-blank text ends here; passing npos on to substr as a start would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    // Both ends belong to the result, hence the + 1: for "  Ab " first is 2 and last is 3, a
    // length of 2.
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void TabButton::Init(const std::string& title, std::shared_ptr<const Platform::Sprite> icon) {
    SetTitle(title);
    SetIcon(std::move(icon));
    SetBackground(inactiveSprite);
    if (button) {
        button->OnClick.Subscribe(this, &TabButton::OnClicked);
    }
}

void TabButton::OnClicked() {
    // Comes before the event, so listeners find the tab already in its selected look.
    OnSelected();
    Clicked.Raise();
}

void TabButton::OnSelected() {
    SetBackground(activeSprite);
}

void TabButton::OnDeselected() {
    SetBackground(inactiveSprite);
}

void TabButton::SetTitle(const std::string& title) {
    if (titleText) {
        titleText->SetText(Trimmed(title));
    }
}

void TabButton::SetIcon(std::shared_ptr<const Platform::Sprite> icon) {
    if (iconImage) {
        iconImage->SetSprite(std::move(icon));
    }
}

void TabButton::SetBackground(std::shared_ptr<const Platform::Sprite> background) {
    if (backgroundImage) {
        backgroundImage->SetSprite(std::move(background));
    }
}

}  // namespace Trellis::UI
