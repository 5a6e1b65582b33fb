/*
 * Pairs screens with game states by object name and swaps the visible screen when the state
 * changes. Init fills the map through Pair, then derives the two flags from it, and subscribes
 * last, so a throw while pairing stops it before any event can arrive. From then on
 * Game_OnStateChanged looks the new state up with ScreenFor and leaves the screens alone when
 * there is none.
 */
#include "ui/UI.h"

#include <string_view>

#include "core/Game.h"
#include "levels/LevelManager.h"
#include "platform/base/Ref.h"
#include "platform/base/StaticReset.h"
#include "platform/scene/SceneObject.h"
#include "ui/SubUI.h"

namespace Trellis::UI {
namespace {

// The flags are static and outlive any one root, so a static reset puts them back to their initial
// false.
const Platform::StaticReset resetUI{"Trellis::UI::UI", [] {
                                        UI::SetHasMainMenu(false);
                                        UI::SetHasLevelCompleteUI(false);
                                    }};

const std::map<std::string, GameStateEnum, std::less<>>& NameToState() {
    static const std::map<std::string, GameStateEnum, std::less<>> _nameToState{
        {"MainMenuUI", GameStateEnum::MainMenu},
        {"GameUI", GameStateEnum::Game},
        {"LevelCompleteUI", GameStateEnum::LevelComplete},
        {"LevelFailUI", GameStateEnum::LevelFail},
    };
    return _nameToState;
}

std::string SlotName(const UI& root, std::size_t slot) {
    return "UI on \"" + root.Object().Path() + "\": _subUIs[" + std::to_string(slot) + "]";
}

}  // namespace

void UI::Init() {
    for (std::size_t slot = 0; slot < _subUIs.size(); ++slot) {
        Pair(_subUIPairs, _subUIs[slot], slot);
    }
    SetHasLevelCompleteUI(_subUIPairs.contains(GameStateEnum::LevelComplete));
    SetHasMainMenu(_subUIPairs.contains(GameStateEnum::MainMenu));
    // The token is kept because OnLevelBuild needs it to unsubscribe; the Ref makes the handler do
    // nothing once the root is destroyed.
    _levelBuildToken =
        LevelManager::Instance().OnLevelBuild.Subscribe([self = Platform::Ref<UI>(this)](Level& l) {
            if (UI* ui = self.Get()) {
                ui->OnLevelBuild(l);
            }
        });
    // The hub outlives scenes: a handle keeps a destroyed root from being called.
    Core::Game::OnStateChanged.Subscribe([self = Platform::Ref<UI>(this)](GameStateEnum state) {
        if (UI* ui = self.Get()) {
            ui->Game_OnStateChanged(state);
        }
    });
}

void UI::RequireSetUp() const {
    // The check pairs into a map of its own. Filling _subUIPairs here would make a later Init
    // reject every screen as a second one.
    std::map<GameStateEnum, SubUI*> pairs;
    for (std::size_t slot = 0; slot < _subUIs.size(); ++slot) {
        Pair(pairs, _subUIs[slot], slot);
    }
}

void UI::Pair(std::map<GameStateEnum, SubUI*>& pairs, SubUI* screen, std::size_t slot) const {
    if (!screen) {
        throw ScreenSetupError(SlotName(*this, slot) + " is empty; set it to a screen");
    }
    const std::string& name = screen->Object().Name();
    const auto state = NameToState().find(name);
    if (state == NameToState().end()) {
        throw ScreenSetupError(SlotName(*this, slot) + " is named \"" + name +
                               "\", which pairs with no game state; name it MainMenuUI, "
                               "GameUI, LevelCompleteUI or LevelFailUI");
    }
    // emplace keeps the entry that is already there and returns false. If slots 0 and 2 are both
    // named GameUI, slot 0 stays paired and the error names _subUIs[2].
    if (!pairs.emplace(state->second, screen).second) {
        throw ScreenSetupError(SlotName(*this, slot) + " is a second screen named \"" + name +
                               "\"; each state has one screen");
    }
}

void UI::OnLevelBuild(Level& /*level*/) {
    LevelManager::Instance().OnLevelBuild.Unsubscribe(_levelBuildToken);
}

void UI::Game_OnStateChanged(GameStateEnum obj) {
    SubUI* shown = ScreenFor(obj);
    if (!shown) {
        return;
    }
    // Showing the new screen before hiding the rest avoids a moment with no screen active.
    shown->SetActive(true);
    for (SubUI* screen : _subUIs) {
        if (screen && screen != shown) {
            screen->SetActive(false);
        }
    }
}

SubUI* UI::ScreenFor(GameStateEnum state) const {
    const auto pair = _subUIPairs.find(state);
    return pair == _subUIPairs.end() ? nullptr : pair->second;
}

}  // namespace Trellis::UI
