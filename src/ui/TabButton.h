#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class Button;
class UIImage;
class UIText;
}  // namespace Platform

namespace Trellis::UI {

/// The button of one tab of a TabbedUIPanel: a title, an icon and a background that shows
/// whether the tab is selected. Every designer-set reference may be null; what it would show is
/// then skipped.
class TabButton : public Platform::Behaviour {
public:
    // Designer-set.
    Platform::Button* button = nullptr;
    Platform::UIText* titleText = nullptr;
    Platform::UIImage* iconImage = nullptr;
    Platform::UIImage* backgroundImage = nullptr;
    std::shared_ptr<const Platform::Sprite> activeSprite;
    std::shared_ptr<const Platform::Sprite> inactiveSprite;

    /// Raised after a click, once the button shows itself selected.
    Platform::Event<> Clicked;

    /// Sets the title and icon, shows the unselected background and listens to the button.
    virtual void Init(const std::string& title, std::shared_ptr<const Platform::Sprite> icon);
    /// Shows the button selected, then raises Clicked.
    virtual void OnClicked();
    virtual void OnSelected();
    virtual void OnDeselected();

    /// The title without its leading and trailing white space.
    void SetTitle(const std::string& title);
    void SetIcon(std::shared_ptr<const Platform::Sprite> icon);
    void SetBackground(std::shared_ptr<const Platform::Sprite> background);
};

}  // namespace Trellis::UI
