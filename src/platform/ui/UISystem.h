#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "platform/content/ScenePreparer.h"
#include "platform/scene/Engine.h"

namespace Platform {

class Canvas;
class FrameBuilder;
class Graphic;
class Selectable;

/// The UI's engine system: the enabled canvases, the pointer's way through them, and the
/// frame's UI drawing (added to the render system's screen overlay, after the world). Get it with
/// `Platform::UserInterface()` (or `engine.GetSystem<UISystem>()`).
///
/// Pointer rules for the presses and releases that the tap router (TapRouter) hands over, the
/// UI first:
///
/// | event   | topmost graphic hit at the point            | result                            |
/// |---------|---------------------------------------------|-----------------------------------|
/// | press   | none                                        | not taken: Press answers false    |
/// | press   | one; nearest button/toggle above it usable  | that control is pressed (look)    |
/// | press   | one; no usable control above it             | taken by the UI, nothing happens  |
/// | release | same control as pressed, still usable       | the control is clicked            |
/// | release | anything else                               | the press is dropped, no click    |
///
/// "Topmost" is the last drawn: the highest canvas sorting order, then hierarchy order. A
/// control is usable when it is active, enabled and interactable (its own flag and every
/// canvas group above it). A graphic that is not a raycast target, or lies under a canvas group
/// that does not block raycasts, is never hit; every other hit graphic takes the press, even an
/// invisible one and even over a non-interactable button, so a tap on the UI never reaches the
/// world behind it.
class UISystem final : public EngineSystem, public ScenePreparer {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    void RunPhase(FramePhase phase) override;

    /// A scene loaded over frames has its labels' glyphs rasterised before it wakes
    /// (RasteriseLabelGlyphs), all at once, so that the render system, which sends the glyph
    /// atlas in the frames after, sends it whole.
    void BeginPreparing(Scene& scene) override;
    bool ContinuePreparing() override { return true; }
    [[nodiscard]] float PreparedFraction() const override { return 1.0f; }

    // Screen ----------------------------------------------------------------------------------
    /// The screen size in pixels that canvases fit to (Screen's size; canvases follow a change
    /// in the next frame's CanvasLayout phase).
    [[nodiscard]] static glm::vec2 ScreenSize();

    // Pointer ---------------------------------------------------------------------------------
    /// A press at a screen point (Screen's pixels), by the rules above; true when the UI took
    /// it. A press that comes before the last one's release voids that one.
    [[nodiscard]] bool Press(glm::vec2 screenPoint);
    /// The release of the last press, at a screen point.
    void Release(glm::vec2 screenPoint);
    /// Raised with the control a press and release clicked (by the rules above), just before
    /// the control's own click handlers run: a hook for what every click shares (a sound).
    /// Clicks made in code (Selectable::PointerReleased) do not raise it.
    Event<Selectable&> OnControlClicked;
    /// The topmost graphic at `screenPoint` over every canvas, or null.
    [[nodiscard]] Graphic* Raycast(glm::vec2 screenPoint) const;
    /// Whether a press at `screenPoint` would be taken by the UI.
    [[nodiscard]] bool IsPointerOverUI(glm::vec2 screenPoint) const {
        return Raycast(screenPoint) != nullptr;
    }
    /// The control being held down, or null.
    [[nodiscard]] Selectable* Pressed() const { return _pressed.Get(); }

    // Drawing ---------------------------------------------------------------------------------
    /// Adds every canvas's quads to `frame`, lowest sorting order first (the render system
    /// calls it while it builds a frame).
    void Draw(FrameBuilder& frame);

    // Registration (canvases and controls call these when enabled / disabled) -----------------
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void SortCanvases();
    [[nodiscard]] std::span<Canvas* const> Canvases() const { return _canvases; }
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);

private:
    [[nodiscard]] Selectable* ControlAt(glm::vec2 point) const;
    void FitCanvasesIfScreenChanged();

    std::vector<Canvas*> _canvases;  // by sorting order, then enabling order
    std::vector<Selectable*> _selectables;
    Ref<Selectable> _pressed;
    glm::vec2 _fittedScreen{0.0f};
    EventToken _overlayToken;
};

/// The live engine's UI system (created on first use).
[[nodiscard]] UISystem& UserInterface();

}  // namespace Platform
