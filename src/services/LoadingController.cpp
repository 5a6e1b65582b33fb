/*
 * Runs the loading screen from Start to its own unloading. Start launches the caption routine and
 * then either loads at once or plays the bar animation and schedules LoadNextScene; both paths
 * meet in LoadScene, whose completion callback unloads the active scene. Update touches the bar
 * only in Realtime mode with a load under way.
 */
#include "services/LoadingController.h"

#include <string>

#include "platform/base/Ref.h"
#include "platform/content/SceneManager.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UIText.h"

namespace Trellis {
namespace {

constexpr std::string_view kCaption = "Loading...";
constexpr std::size_t kCaptionDots = 3;

}  // namespace

const Platform::InvokeTable& LoadingController::Invokables() const {
    // The key must match the string given to Invoke in Start, which asks for the method by name.
    static const auto table = Platform::InvokeTable::Of<LoadingController>({
        {"LoadNextScene", &LoadingController::LoadNextScene},
    });
    return table;
}

void LoadingController::Start() {
    (void)StartCoroutine(TextAnimation());
    if (loadingMode == LoadingMode::Realtime) {
        LoadNextScene();
        return;
    }
    SetFill(0.0f);
    if (loadingBarFill) {
        Platform::SlicedFilledImage* bar = loadingBarFill;
        (void)Platform::Tweens().FloatTo(
            *bar, [bar] { return bar->FillAmount(); },
            [bar](float amount) { bar->SetFillAmount(amount); }, 1.0f, kPlaceholderFill);
    }
    // The delay outlasts the one-second fill by 0.25 seconds, so the bar is full before the load
    // begins.
    Invoke("LoadNextScene", kPlaceholderLoadDelay);
}

void LoadingController::Update() {
    if (loadingMode != LoadingMode::Realtime || !loadingOperation) {
        return;
    }
    // A finished load writes exactly 1 without asking Progress().
    SetFill(loadingOperation->IsDone() ? 1.0f : loadingOperation->Progress());
}

void LoadingController::LoadNextScene() {
    LoadScene(Platform::SceneManager::Get().GetActiveScene().BuildIndex() + 1);
}

void LoadingController::LoadScene(int sceneIndex) {
    loadingOperation =
        Platform::SceneManager::Get().LoadSceneAsync(sceneIndex, Platform::LoadSceneMode::Additive);
    // The loading scene could be gone before the load ends; then nothing is left to unload.
    loadingOperation->OnCompleted(
        [self = Platform::Ref<LoadingController>(*this)](Platform::AsyncOperation& operation) {
            if (LoadingController* controller = self.Get()) {
                controller->OnTargetSceneLoaded(operation);
            }
        });
}

void LoadingController::OnTargetSceneLoaded(Platform::AsyncOperation& /*operation*/) {
    Platform::SceneManager& scenes = Platform::SceneManager::Get();
    (void)scenes.UnloadSceneAsync(scenes.GetActiveScene());
}

Platform::Routine LoadingController::TextAnimation() {
    const Platform::WaitForSeconds step{kCaptionStep};
    for (std::size_t dots = 0;; dots = (dots + 1) % (kCaptionDots + 1)) {
        if (text) {
            // The 10 characters less 3, plus dots: 0 keeps 7 ("Loading"), 3 keeps all 10, then the
            // modulo 4 returns to 0.
            text->SetText(std::string(kCaption.substr(0, kCaption.size() - kCaptionDots + dots)));
        }
        co_await step;
    }
}

void LoadingController::SetFill(float amount) {
    if (loadingBarFill) {
        loadingBarFill->SetFillAmount(amount);
    }
}

}  // namespace Trellis
