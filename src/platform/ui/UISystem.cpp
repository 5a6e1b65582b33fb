/*
 * Keeps the lists of canvases and controls and drives them through layout, pointer input and
 * drawing. Canvases are held in ascending sorting order; Draw walks them forwards and Raycast
 * backwards, so the one drawn last is hit first. Press remembers the control it lands on and
 * Release decides whether that made a click. The lists hold plain pointers, so canvases and
 * controls must be removed before they are destroyed.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <array>

#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextGlyphs.h"

namespace Platform {
namespace {

// With a single phase listed, RunPhase can ignore its argument; a second one would need a test
// there.
constexpr std::array kPhases{FramePhase::CanvasLayout};

template <typename T>
void EraseValue(std::vector<T*>& list, const T* value) {
    // The others keep their order, so removing a canvas needs no new sort, and a value not in the
    // list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// The render system is created first when it does not exist yet, so it outlives this system
// (systems are destroyed newest first) and the subscription can be left in the destructor.
UISystem::UISystem()
    : _overlayToken(Engine::Get().GetSystem<RenderSystem>().OnDrawOverlay.Subscribe(
          [this](FrameBuilder& frame) { Draw(frame); })) {}

UISystem::~UISystem() {
    // Looks the render system up without creating it, so there is nothing to unsubscribe from when
    // it is absent.
    if (auto* render = Engine::Get().FindSystem<RenderSystem>()) {
        render->OnDrawOverlay.Unsubscribe(_overlayToken);
    }
}

std::span<const FramePhase> UISystem::Phases() const {
    return kPhases;
}

void UISystem::BeginPreparing(Scene& scene) {
    RasteriseLabelGlyphs(scene);
}

void UISystem::RunPhase(FramePhase /*phase*/) {
    FitCanvasesIfScreenChanged();
}

glm::vec2 UISystem::ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void UISystem::FitCanvasesIfScreenChanged() {
    const glm::vec2 screen = ScreenSize();
    // Canvases are refitted only when the screen size changes. One added in between gets no fit
    // from this method until the next change.
    if (screen == _fittedScreen) {
        return;
    }
    _fittedScreen = screen;
    for (Canvas* canvas : _canvases) {
        canvas->FitToScreen(screen);
    }
}

// Pointer -------------------------------------------------------------------------------------

Graphic* UISystem::Raycast(glm::vec2 screenPoint) const {
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        if (Graphic* hit = (*it)->Raycast(screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

Selectable* UISystem::ControlAt(glm::vec2 point) const {
    Graphic* hit = Raycast(point);
    if (!hit) {
        return nullptr;
    }
    // The nearest enabled control on the hit graphic's object or above it.
    for (SceneObject* o = &hit->Object(); o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* control = dynamic_cast<Selectable*>(component.get());
            // A disabled control is passed over in favour of one further up. One that is enabled
            // but not usable is still returned, so it shields the controls above it.
            if (control && control->Enabled()) {
                return control;
            }
        }
    }
    return nullptr;
}

bool UISystem::Press(glm::vec2 screenPoint) {
    if (Selectable* previous = _pressed.Get()) {
        previous->PointerReleased(false);  // a press without its release: the old one is void
    }
    _pressed = nullptr;
    if (!IsPointerOverUI(screenPoint)) {
        return false;
    }
    Selectable* control = ControlAt(screenPoint);
    if (control && control->IsUsable()) {
        _pressed = control;
        control->PointerPressed();
    }
    // The UI takes the press even when no usable control was hit, for example on a plain panel.
    return true;
}

void UISystem::Release(glm::vec2 screenPoint) {
    Selectable* pressed = _pressed.Get();
    // Cleared before any listener runs, so a Release called from within one finds nothing pressed
    // and returns.
    _pressed = nullptr;
    if (!pressed) {
        return;
    }
    // Comparing controls and not graphics means that a press on a button's label and a release on
    // its background still count as a click.
    const bool over = ControlAt(screenPoint) == pressed;
    if (over && pressed->IsUsable()) {
        // These listeners run before the control handles its own release, so the control must
        // still exist when they return.
        OnControlClicked.Raise(*pressed);
    }
    pressed->PointerReleased(over);
}

// Drawing -------------------------------------------------------------------------------------

void UISystem::Draw(FrameBuilder& frame) {
    // Looks are refreshed before any canvas is built, so the quads show the controls' current
    // state.
    for (Selectable* selectable : _selectables) {
        selectable->RefreshLook();
    }
    for (const Canvas* canvas : _canvases) {
        canvas->Build(frame);
    }
}

// Registration ------------------------------------------------------------------------------

void UISystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice has no effect; a duplicate would be built twice a frame.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        _canvases.push_back(&canvas);
        SortCanvases();
    }
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    EraseValue(_canvases, &canvas);
}

void UISystem::SortCanvases() {
    // The stable sort keeps canvases of equal order in the order they had: A, B and C with orders
    // 0, 5 and 0 become A, C, B. The list is not sorted again by itself when a canvas's order
    // changes.
    std::stable_sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
}

void UISystem::AddSelectable(Selectable& selectable) {
    if (std::find(_selectables.begin(), _selectables.end(), &selectable) == _selectables.end()) {
        _selectables.push_back(&selectable);
    }
}

void UISystem::RemoveSelectable(Selectable& selectable) {
    EraseValue(_selectables, &selectable);
}

UISystem& UserInterface() {
    return Engine::Get().GetSystem<UISystem>();
}

}  // namespace Platform
