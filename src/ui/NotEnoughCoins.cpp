/*
 * Plays the message as a chain of movement tweens: Ping starts the rise, the end of the rise calls
 * Drift, and the end of the drift calls Clear. _tween holds whichever movement is running, and so
 * doubles as the busy flag that Ping tests.
 */
#include "ui/NotEnoughCoins.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"

namespace Trellis::UI {
namespace {

using Platform::Ease;
using Platform::TweenAxis;
using Platform::Tweens;

}  // namespace

void NotEnoughCoins::OnEnable() {
    _text = Object().GetComponentInChildren<Platform::UIText>();
    _rectTransform = Object().GetComponent<Platform::RectTransform>();
}

// The rise runs on real time, so the message shows even while the game is paused; its drift
// away runs on game time.
void NotEnoughCoins::Ping() {
    if (_tween.IsActive()) {
        return;
    }
    // Must come before the null test: activating the object runs OnEnable, which fetches both
    // pointers, and they are null until the first time that happens.
    Object().SetActive(true);
    if (!_text || !_rectTransform) {
        return;
    }
    Tweens().FadeTo(*_text, 1.0f, kFadeSeconds, {.ease = Ease::InQuint, .unscaledTime = true});
    _tween = Tweens().MoveAnchoredAxisTo(*_rectTransform, TweenAxis::Y, kRiseY, kRiseSeconds,
                                         {.ease = Ease::OutQuart,
                                          .unscaledTime = true,
                                          .onComplete = [prompt = Platform::Ref(this)] {
                                              // The callback holds a Ref, so it does nothing when
                                              // the message is destroyed during the rise.
                                              if (prompt) {
                                                  prompt->Drift();
                                              }
                                          }});
    // The delay equals the rise time, so this fade starts as the rise ends, at 0.35 s, and lasts
    // until 0.6 s.
    Tweens().FadeTo(*_text, 0.0f, kFadeSeconds,
                    {.ease = Ease::InQuint, .delay = kRiseSeconds, .unscaledTime = true});
}

void NotEnoughCoins::Drift() {
    _tween = Tweens().MoveAnchoredAxisTo(
        *_rectTransform, TweenAxis::Y, kDriftY, kDriftSeconds,
        {.ease = Ease::InQuart, .onComplete = [prompt = Platform::Ref(this)] {
             if (prompt) {
                 prompt->Clear();
             }
         }});
}

void NotEnoughCoins::Clear() {
    if (_rectTransform) {
        // Back at y 0, so the next rise covers its full 100 units again.
        _rectTransform->SetAnchoredPosition(_defaultPos);
    }
    if (_text) {
        _text->SetAlpha(1.0f);
    }
    Object().SetActive(false);
}

}  // namespace Trellis::UI
