#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/InvokeTable.h"

namespace Platform {
struct Sprite;
class Transform;
class UIImage;
class UIText;
}  // namespace Platform

namespace Brewline {

/// The pop-up that celebrates a new coffee kind when the level introducing it starts.
///
/// Timeline of one showing, in scaled seconds from NewCoffeeUnlocked: the background tints in
/// over 0.25 s while the sun ray, header (0.25 s), icon, name (0.35 s) and income (0.45 s) pop
/// in; at 2.5 s CloseNewCoffeePanel starts, the parts pop out from 2.75 s, and from 3.5 s the icon
/// flies on a curve to the HUD's collection button, shrinking; at 4.1 s the button bounces and
/// the pop-up's root is hidden. The kind is counted (CoffeeIndex) as the pop-up starts.
class NewCoffeeController final : public Platform::Behaviour {
public:
    /// The background's tint while the pop-up is up.
    static constexpr glm::vec4 kTint = glm::vec4(70.0f, 100.0f, 150.0f, 230.0f) / 255.0f;

    // Set by code.
    /// The pop-up's root: this object's first child.
    Platform::Transform* parent = nullptr;

    // Designer-set; every one is required.
    Platform::Transform* _header = nullptr;
    Platform::UIImage* _coffeeIcon = nullptr;
    Platform::UIText* _coffeeName = nullptr;
    /// The income element ("+10% income").
    Platform::Transform* _income = nullptr;
    Platform::Transform* _sunRay = nullptr;
    Platform::UIImage* _background = nullptr;
    /// Where the icon flies to: the HUD's collection button.
    Platform::Transform* coffeeCollectionPosition = nullptr;
    /// The HUD's collection button, which bounces when the icon arrives.
    Platform::Transform* coffeeCollectionButton = nullptr;

    /// Throws Trellis::UI::ScreenSetupError naming the first field left empty, or when the object
    /// has no child to be the pop-up's root.
    void Awake() override;
    /// Throws Trellis::UI::ScreenSetupError as Awake does.
    void RequireSetUp() const override;
    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;

    /// Shows the pop-up for the kind `coffeeName` with `coffeeIcon` (may be null), counts the
    /// kind in CoffeeIndex, and closes it 2.5 s later.
    void NewCoffeeUnlocked(const std::string& coffeeName,
                           std::shared_ptr<const Platform::Sprite> coffeeIcon);
    /// Pops the parts out and flies the icon to the collection button (see the timeline).
    void CloseNewCoffeePanel();

private:
    void ResetAppearance();
    void AnimateIn();
};

}  // namespace Brewline
