#pragma once

#include <vector>

#include "game/board/CoffeeType.h"
#include "platform/scene/Behaviour.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Brewline {

class CoffeeBox;
class CupHolder;
class CupHolderController;
class LevelController;

/// The box line, one per level: moves the queue of customer boxes and serves them.
///
/// One box at a time stands at the serving station (`lines[0]`). While it stands there, the
/// holder slots are scanned every 0.1 s and every arrived cup of the asked kind is pulled
/// towards the box, at most three per box. Each cup that reaches the box is counted
/// (HandleCoffee); the third closes the box ("Pack") and 0.8 s later the full box drives off,
/// the waiting boxes move up one place and the conveyor belt advances by 7 units. The cup that
/// brings the level's count of unserved cups to zero in the Game state completes the level
/// (LevelController::LevelCompleted).
///
/// The station: a box moving up (the holder row's countdown paused, `boxAtStation` false) →
/// box at station (`boxAtStation`, cups pulled) → box full (`boxAtStation` cleared, picker
/// barred) → 0.8 s later the next box is called. The completion does not stop the queue.
class BoxController final : public Platform::Behaviour {
public:
    /// Units the belt advances each time a box is called.
    static constexpr float kBeltStep = 7.0f;
    /// Seconds for the called box (and the belt) to reach the station.
    static constexpr float kToStationSeconds = 0.75f;
    /// Seconds for a waiting box to move up one place.
    static constexpr float kMoveUpSeconds = 1.0f;
    /// Local x a full box drives to, and the seconds it takes.
    static constexpr float kLeaveLocalX = 30.0f;
    static constexpr float kLeaveSeconds = 1.5f;
    /// Seconds between a box's third cup and the call of the next box.
    static constexpr float kNextBoxDelay = 0.8f;
    /// Seconds between two scans of the holder slots, per polling loop.
    static constexpr float kPollSeconds = 0.1f;
    /// Cups one box takes.
    static constexpr int kCupsPerBox = 3;

    // Designer-set ------------------------------------------------------------------------------
    /// Every box of the level.
    std::vector<CoffeeBox*> coffeeBoxes;
    /// The queue places: `lines[0]` is the serving station, `lines[k]` the k-th waiting place.
    /// With n boxes, `lines[0]` to `lines[n - 1]` must exist.
    std::vector<Platform::Transform*> lines;
    CupHolderController* cupHolderController = nullptr;
    /// The spot at the station that cups walk to before they jump into the box.
    Platform::Transform* coffeeDestination = nullptr;
    /// The conveyor belt.
    Platform::Transform* productionLine = nullptr;

    // Runtime -----------------------------------------------------------------------------------
    /// The box at, or on its way to, the station; null before the first call.
    CoffeeBox* currentBox = nullptr;
    /// The kind the station asks for.
    CoffeeType currentRequiredCoffee = CoffeeType::Coffee;
    /// The holder slots have been scanned at least once for the current box.
    bool coffeeSlotsChecked = false;
    /// The picker booster may act.
    bool pickerCanBeUsed = false;
    /// The nearest on the controller or its ancestors, found on the first frame.
    LevelController* levelController = nullptr;
    /// The current box stands at the station and has room.
    bool boxAtStation = false;

    /// Advances the queue: calls the next box to the station, moves the waiting ones up, sends
    /// the full one away. Invoked by name 0.8 s after a box is full.
    void RequestNewBox();
    /// Pulls every arrived cup of the asked kind from the holder slots, while the box has room.
    void RequestCoffeeFromSlots();
    /// A polling loop: scans the holder slots every 0.1 s until the level goes. Each box
    /// arrival starts one more; the earlier ones keep running (their scans find nothing new).
    Platform::Routine RequestCoffeeEverySec();
    /// Counts a cup into the current box; the box's third cup closes it, the level's last cup
    /// completes the level. A cup that reaches a box not in Service is not counted.
    void HandleCoffee();
    /// The kind the current box asks for.
    [[nodiscard]] CoffeeType GetRequestedCoffeeData() const;

    void Start() override;
    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;

private:
    void AdvanceBelt();
    /// The queue place `place`, or null (logged) when content has none.
    [[nodiscard]] Platform::Transform* Line(int place) const;
    void CallToStation(CoffeeBox& box);
    void MoveUp(CoffeeBox& box);
    static void SendAway(CoffeeBox& box);
    void OnBoxArrived();
    [[nodiscard]] bool CanPull(const CupHolder& holder) const;
    void CloseBox();
    void CountServedCup();
};

}  // namespace Brewline
