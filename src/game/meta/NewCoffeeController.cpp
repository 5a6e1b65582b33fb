/*
 * Plays the new-kind pop-up as two sets of tweens joined by a delayed call. Showing it fills in
 * the content, resets the parts to their hidden state, starts the opening tweens and schedules the
 * close by name. The close sends the icon to the collection button, and the end of the icon's
 * shrinking hides the root. Start times are delays counted from the start of each phase, so
 * changing one duration can mean adjusting others.
 */
#include "game/meta/NewCoffeeController.h"

#include <utility>

#include "levels/LevelManager.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/LevelEndLook.h"
#include "ui/UI.h"

namespace Brewline {
namespace {

using Platform::Ease;

// Leaves room for the longest opening tween: the icon's slow growth ends at 0.4 + 2.0 = 2.4 s.
constexpr float kCloseAfter = 2.5f;
constexpr glm::vec4 kClear{0.0f};

}  // namespace

void NewCoffeeController::RequireSetUp() const {
    using Trellis::UI::RequireField;
    RequireField(*this, _header != nullptr, "_header");
    RequireField(*this, _coffeeIcon != nullptr, "_coffeeIcon");
    RequireField(*this, _coffeeName != nullptr, "_coffeeName");
    RequireField(*this, _income != nullptr, "_income");
    RequireField(*this, _sunRay != nullptr, "_sunRay");
    RequireField(*this, _background != nullptr, "_background");
    RequireField(*this, coffeeCollectionPosition != nullptr, "coffeeCollectionPosition");
    RequireField(*this, coffeeCollectionButton != nullptr, "coffeeCollectionButton");
    // Awake takes child 0 as the root, so an object without children has to be refused before
    // that.
    if (Object().ChildCount() == 0) {
        throw Trellis::UI::ScreenSetupError("NewCoffeeController on \"" + Object().Path() +
                                            "\" has no child to be the pop-up's root");
    }
}

void NewCoffeeController::Awake() {
    RequireSetUp();
    parent = &Object().Child(0).GetTransform();
}

// Lets Invoke find the method by its name. The string must match the one passed in
// NewCoffeeUnlocked. The table is static, so it is built once and shared by all instances.
const Platform::InvokeTable& NewCoffeeController::Invokables() const {
    static const auto table = Platform::InvokeTable::Of<NewCoffeeController>({
        {"CloseNewCoffeePanel", &NewCoffeeController::CloseNewCoffeePanel},
    });
    return table;
}

void NewCoffeeController::NewCoffeeUnlocked(const std::string& coffeeName,
                                            std::shared_ptr<const Platform::Sprite> coffeeIcon) {
    _coffeeIcon->SetSprite(std::move(coffeeIcon));
    _coffeeName->SetText(coffeeName);
    parent->Object().SetActive(true);
    ResetAppearance();
    AnimateIn();
    // UnlockNewCoffee announces a kind only while its index equals this count. Going from 3 to 4
    // therefore keeps the marker for kind 3 from announcing it again.
    ++Trellis::LevelManager::CoffeeIndex;
    Invoke("CloseNewCoffeePanel", kCloseAfter);
}

// Needed for a repeated showing: the last close left the icon at the collection button, so its
// position is reset along with the scales.
void NewCoffeeController::ResetAppearance() {
    for (Platform::Transform* part :
         {_header, &_coffeeIcon->GetTransform(), &_coffeeName->GetTransform(), _income, _sunRay}) {
        part->SetLocalScale(glm::vec3(0.0f));
    }
    _coffeeIcon->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    _background->SetColor(kClear);
}

void NewCoffeeController::AnimateIn() {
    Platform::TweenSystem& tweens = Platform::Tweens();
    Platform::Transform& icon = _coffeeIcon->GetTransform();
    tweens.ColorTo(*_background, kTint, 0.25f);
    tweens.ScaleTo(*_header, 1.0f, 0.4f, {.ease = Ease::OutBack, .delay = 0.25f});
    tweens.ScaleTo(icon, 0.95f, 0.4f, {.ease = Ease::OutBack});
    // Takes over from the tween above: the delay of 0.4 s equals that tween's duration, so the two
    // do not pull on the icon's scale at once. Change them together.
    tweens.ScaleTo(icon, 1.0f, 2.0f, {.delay = 0.4f});
    tweens.ScaleTo(_coffeeName->GetTransform(), 1.0f, 0.4f,
                   {.ease = Ease::OutBack, .delay = 0.35f});
    tweens.ScaleTo(*_income, 1.0f, 0.4f, {.ease = Ease::OutBack, .delay = 0.45f});
    tweens.ScaleTo(*_sunRay, 1.0f, 0.4f, {.ease = Ease::OutBack});
}

void NewCoffeeController::CloseNewCoffeePanel() {
    Platform::TweenSystem& tweens = Platform::Tweens();
    Platform::Transform& icon = _coffeeIcon->GetTransform();
    // Read once as the close starts, so the flight does not follow a button that moves later.
    const glm::vec3 target = coffeeCollectionPosition->Position();
    // x eased in and y eased out bend the flight into a curve towards the button.
    tweens.MoveAxisTo(icon, Platform::TweenAxis::X, target.x, 0.6f,
                      {.ease = Ease::InQuad, .delay = 1.0f});
    tweens.MoveAxisTo(icon, Platform::TweenAxis::Y, target.y, 0.6f,
                      {.ease = Ease::OutQuad, .delay = 1.0f});
    tweens.ScaleTo(icon, 0.0f, 0.6f,
                   {.delay = 1.0f, .onComplete = [self = Platform::Ref<NewCoffeeController>(this)] {
                        if (NewCoffeeController* popup = self.Get()) {
                            Platform::Tweens().PunchScale(*popup->coffeeCollectionButton,
                                                          glm::vec3(0.45f), 0.35f, 1, 1.0f);
                            // Only the child is hidden. The controller's own object stays as it
                            // is, and the next showing activates the child again.
                            popup->parent->Object().SetActive(false);
                        }
                    }});
    tweens.ColorTo(*_background, kClear, 0.25f, {.delay = 1.0f});
    // The delays repeat those of the opening, so the parts leave in the order they came: sun ray,
    // header, name, income.
    tweens.ScaleTo(*_header, 0.0f, 0.4f, {.ease = Ease::InBack, .delay = 0.25f});
    tweens.ScaleTo(_coffeeName->GetTransform(), 0.0f, 0.4f, {.ease = Ease::InBack, .delay = 0.35f});
    tweens.ScaleTo(*_income, 0.0f, 0.4f, {.ease = Ease::InBack, .delay = 0.45f});
    tweens.ScaleTo(*_sunRay, 0.0f, 0.4f, {.ease = Ease::InBack});
}

}  // namespace Brewline
