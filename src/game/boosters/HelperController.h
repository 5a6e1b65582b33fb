#pragma once

#include "platform/scene/Behaviour.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Trellis::UI {
class GameUI;
}  // namespace Trellis::UI

namespace Brewline {

class BoxController;
class Coffee;
class CupHolderController;
class LevelController;

/// The boosters of one level, on the level root next to LevelController; the HUD's booster
/// buttons call it. The rewind puts the cup moved last back into its cell and locks again the
/// neighbours its departure freed; the bonus row opens the level's extra holder slots; the picker
/// lifts the first cup of the kind the station asks for, in board order, straight into the box.
///
/// Who pays: the HUD decides and charges for the rewind and the bonus row; for the picker it only
/// refuses a player who cannot pay, and ActivatePicker charges (or spends the free first use)
/// itself, whenever its own conditions hold. After the level's last cup is served no booster
/// acts. Everything starts afresh with every level built.
class HelperController final : public Platform::Behaviour {
public:
    /// Keys of the preferences store: 0 (or absent) while the booster's free first use is left.
    static constexpr const char* kFreeRewindKey = "FreeRewindUsed";
    static constexpr const char* kFreeBonusRowKey = "FreeBonusRowUsed";
    static constexpr const char* kFreePickerKey = "FreePicker";

    /// Rewinds allowed for the cup moved last: every accepted tap sets it to 1, a rewind takes 1.
    /// Designer-set starting value.
    int rewindCounter = 0;
    /// The cup moved last by a tap; cleared when it is served and when its rewind completes.
    Coffee* lastCoffee = nullptr;
    /// The bonus row of this level has been opened.
    bool isBonusRowActive = false;
    /// Designer-set: the level's holder row, box line and board parent (whose children are the
    /// cells, each holding its cup). A booster whose piece is unset does nothing.
    CupHolderController* cupHolderController = nullptr;
    BoxController* boxController = nullptr;
    Platform::SceneObject* coffeeSlots = nullptr;
    /// Found on the first frame: the LevelController of the same object, and the HUD.
    LevelController* levelController = nullptr;
    Trellis::UI::GameUI* gameUI = nullptr;

    /// Rewinds the cup moved last, while cups are left and a rewind is allowed.
    void ActivateRewind();
    /// Opens the bonus row, once per level, while cups are left.
    void ActivateBonusRow();
    /// While cups are left and a box standing at the station with room has had its slots scanned:
    /// charges `price` coins (or spends the free first use, "FreePicker"), then lifts the cup of
    /// the first cell, in board order, whose cup is of the asked kind, whatever its state. The
    /// charge stands when no such cup is left.
    void ActivatePicker(int price);

    /// Takes the HUD's booster buttons over for this level and finds the LevelController; says
    /// which designer-set pieces are missing.
    void Start() override;

private:
    [[nodiscard]] bool CupsLeft() const;
    [[nodiscard]] bool PickerAllowed() const;
    static void PayForPicker(int price);
    [[nodiscard]] Coffee* FirstCupOfTheAskedKind() const;
};

}  // namespace Brewline
