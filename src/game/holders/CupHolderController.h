#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace Brewline {

class CupHolder;

/// The holder row: hands out the first free slot to a tapped cup and fails the level once every
/// unlocked slot has held an arrived cup for 1.5 s of frames in which no box moved up.
///
/// The full check runs when a cup arrives at a slot or leaves one (for the box, rewound, or lifted
/// by the picker) and when the bonus row opens; a running countdown goes on until the next check.
class CupHolderController final : public Platform::Behaviour {
public:
    /// Seconds a full row waits before it fails the level.
    static constexpr float kFailSeconds = 1.5f;

    /// Designer-set: the slots in the order they are handed out.
    std::vector<CupHolder*> cupHolders;
    /// Slots counted as unlocked on the controller's first frame.
    int activeCupHolderCounter = 0;
    /// Running count of the full check.
    int cupHolderCounter = 0;
    /// The row is full and the fail countdown runs.
    bool isFull = false;
    /// Seconds left before the level fails.
    float failTimer = 0.0f;
    /// Set by the box line while a box moves up to the station; pauses the countdown.
    bool newBoxOnTheWay = false;
    /// Set by the box line when the last cup is served; stops the countdown for good.
    bool levelCompleted = false;
    bool levelFailed = false;

    /// The first slot in `cupHolders` order that is free and unlocked; null when there is none.
    [[nodiscard]] CupHolder* GetFirstEmptyCupHolder() const;
    /// Re-runs the full check.
    void CheckCupHolderSlots();
    void CheckIfFull();

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] static bool LacksArrivedCup(const CupHolder& slot);
};

}  // namespace Brewline
