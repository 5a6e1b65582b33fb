/*
 * Builds a panel's tabs from two templates, keeps the selection among them and fades the whole
 * panel in and out. Init has to come before Activate, because Activate selects tab 0 and needs a
 * filled list. A click on a tab's button passes through its UITab to SelectTabOfButton, which
 * checks the index before SetSelectedTab uses it. Showing and hiding share the two fade tweens:
 * each kills both before it starts its own, and IsOpen reads the fade-out.
 */
#include "ui/TabbedUIPanel.h"

#include <cassert>
#include <string>
#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/LevelEndLook.h"
#include "ui/UI.h"

namespace Trellis::UI {
namespace {

template <typename T>
T& BuildUnder(const Platform::Template& source, Platform::RectTransform& container,
              const std::string& owner, const char* field) {
    Platform::SceneObject& copy = Platform::Instantiate(source, &container.Object());
    if (T* component = copy.GetComponent<T>()) {
        return *component;
    }
    // The copy already hangs under the container, so it is destroyed before the throw; otherwise a
    // failed build would leave a child that belongs to no tab.
    Platform::Engine::Get().DestroyImmediate(copy);
    throw ScreenSetupError("TabbedUIPanel on \"" + owner + "\": the root of " + field + " \"" +
                           source.File() + "\" lacks the component a tab needs");
}

}  // namespace

void TabbedUIPanel::RequireSetUp() const {
    RequireField(*this, tabButtonContainer != nullptr, "tabButtonContainer");
    RequireField(*this, tabPanelContainer != nullptr, "tabPanelContainer");
    RequireField(*this, canvasGroup != nullptr, "canvasGroup");
    RequireField(*this, tabButtonPrefab != nullptr, "tabButtonPrefab");
    RequireField(*this, tabPanelPrefab != nullptr, "tabPanelPrefab");
}

void TabbedUIPanel::Init() {
    RequireSetUp();
    Reset();
    // SetSelectedTab indexes the list, so the tabs must exist before the first selection.
    CreateTabs(kTabCount);
    SetSelectedTab(0);
    if (exitButton) {
        exitButton->OnClick.Subscribe(this, &TabbedUIPanel::OnExitButtonClicked);
    }
}

void TabbedUIPanel::KillFades() const {
    canvasGroupFadeInTween.Kill();
    canvasGroupFadeOutTween.Kill();
}

void TabbedUIPanel::Activate() {
    canvasGroup->SetAlpha(0.0f);
    // A fade-out left running would reach its onComplete and hide the panel that is being shown
    // here.
    KillFades();
    canvasGroupFadeInTween = Platform::Tweens().FadeTo(*canvasGroup, 1.0f, kFadeSeconds);
    SetSelectedTab(0);
    // The base call raises OnActivate, so coming last it lets listeners find tab 0 already
    // selected.
    UIPanel::Activate();
}

void TabbedUIPanel::Deactivate() {
    KillFades();
    // The callback holds a Ref, not a bare pointer, because the panel may be destroyed before the
    // fade ends.
    canvasGroupFadeOutTween = Platform::Tweens().FadeTo(
        *canvasGroup, 0.0f, kFadeSeconds, {.onComplete = [panel = Platform::Ref(this)] {
            if (panel) {
                panel->FinishDeactivate();
            }
        }});
}

void TabbedUIPanel::FinishDeactivate() {
    UIPanel::Deactivate();
}

bool TabbedUIPanel::IsOpen() const {
    // The active flag stays true until FinishDeactivate, so the fade-out tween is what makes the
    // answer false during the fade.
    return IsActive() && Object().ActiveInHierarchy() && !canvasGroupFadeOutTween.IsActive();
}

void TabbedUIPanel::OnExitButtonClicked() {
    Deactivate();
}

void TabbedUIPanel::CreateTabs(int count) {
    RequireSetUp();
    for (auto& tab : tabs) {
        _replacedTabs.push_back(std::move(tab));
    }
    // The moves left null pointers behind; without the clear, index 0 would still name one of
    // them.
    tabs.clear();
    for (int i = 0; i < count; ++i) {
        auto& button = BuildUnder<TabButton>(*tabButtonPrefab, *tabButtonContainer, Object().Path(),
                                             "tabButtonPrefab");
        auto& panel = BuildUnder<UIPanel>(*tabPanelPrefab, *tabPanelContainer, Object().Path(),
                                          "tabPanelPrefab");
        auto tab = std::make_unique<UITab>(*this, button, panel);
        tab->Init();
        tabs.push_back(std::move(tab));
    }
}

void TabbedUIPanel::SetSelectedTab(int index) {
    assert(index >= 0 && static_cast<std::size_t>(index) < tabs.size() &&
           "TabbedUIPanel::SetSelectedTab: the index must name one of Tabs()");
    // Deselecting comes first so that choosing the current tab again hides its page and then shows
    // it; the reverse order would leave it hidden.
    if (selectedTab) {
        selectedTab->OnDeselected();
    }
    selectedTab = tabs[static_cast<std::size_t>(index)].get();
    selectedTab->OnSelected();
}

void TabbedUIPanel::SelectTabOfButton(int siblingIndex) {
    // SetSelectedTab only asserts its range, so the index is tested here: with three tabs, 3 is
    // ignored.
    if (siblingIndex >= 0 && static_cast<std::size_t>(siblingIndex) < tabs.size()) {
        SetSelectedTab(siblingIndex);
    }
}

}  // namespace Trellis::UI
