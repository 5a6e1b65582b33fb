/*
 * Holds the setup check and the animations shared by the level-end screens. A screen passes Check
 * once, then calls Reset before Start on each showing, since Start animates from the cleared tint
 * and zero scales that Reset leaves. The tweens run on their own after Start returns.
 */
#include "ui/LevelEndLook.h"

#include <string>
#include <utility>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIImage.h"
#include "ui/UI.h"

namespace Trellis::UI {
namespace {

void Pulse(Platform::Transform& header) {
    // Yoyo swings between the scale at the start and 0.95, so this has to begin once the header
    // rests at 1.
    Platform::Tweens().ScaleTo(header, 0.95f, 1.0f,
                               {.ease = Platform::Ease::InOutSine,
                                .loops = Platform::kInfiniteLoops,
                                .loopType = Platform::LoopType::Yoyo});
}

}  // namespace

void RequireField(const Platform::Behaviour& screen, bool isSet, std::string_view field) {
    if (!isSet) {
        throw ScreenSetupError(screen.TypeName() + " on \"" + screen.Object().Path() +
                               "\" has no " + std::string(field) + "; set it in the screen");
    }
}

void LevelEndLook::Check(const Platform::Behaviour& screen, std::string_view buttonField) const {
    const std::pair<bool, std::string_view> parts[] = {{button != nullptr, buttonField},
                                                       {background != nullptr, "_background"},
                                                       {header != nullptr, "_header"},
                                                       {middleIcons != nullptr, "_middleIcons"}};
    // Stops at the first unset part, in the order of the table, so one error names one field.
    for (const auto& [isSet, field] : parts) {
        RequireField(screen, isSet, field);
    }
}

void LevelEndLook::Reset() const {
    // Comes before the scales are cleared, because completing a tween puts the header at that
    // tween's end scale.
    Platform::Tweens().CompleteTweensOf(header->Object());
    background->SetColor(glm::vec4(0.0f));
    for (Platform::Transform* part : {&button->GetTransform(), header, middleIcons}) {
        part->SetLocalScale(glm::vec3(0.0f));
    }
}

void LevelEndLook::Start(const glm::vec4& tint) const {
    Platform::TweenSystem& tweens = Platform::Tweens();
    tweens.ColorTo(*background, tint, 0.25f);
    tweens.ScaleTo(button->GetTransform(), 1.0f, 0.25f,
                   {.ease = Platform::Ease::OutBack, .delay = 1.0f});
    tweens.ScaleTo(*middleIcons, 1.0f, 0.5f, {.ease = Platform::Ease::OutBack, .delay = 0.35f});
    // The callback copies the header pointer instead of capturing this: the screens call Start on
    // a temporary LevelEndLook, which is gone long before the pop-in ends.
    tweens.ScaleTo(*header, 1.0f, 0.25f,
                   {.ease = Platform::Ease::OutBack,
                    // A tween's callback never outlives its target, so the header is alive here.
                    .onComplete = [header = header] { Pulse(*header); }});
}

}  // namespace Trellis::UI
