/*
 * Turns the live pieces of a level into a plain snapshot of what a player sees, and tells when the
 * board has settled. BoardParts::Follow collects the pieces in one walk and has to come first,
 * since Read and AtRest look only at the lists it fills. Read takes its steps in an order that
 * matters: bombs before free cups, and free cups before the tutorial's hand. The pieces themselves
 * are only looked at, not changed.
 */
#include "game/sim/BoardReading.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/tutorial/TutorialController.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Sim {
namespace {

// A cup pulled from its slot keeps its state for one frame before it walks: `pickerUsed` marks
// it from the pull on.
bool IsOnTheMove(const Coffee& cup) {
    // The state Moving alone does not mean walking: a cup that stands in its slot keeps that
    // state, so it counts as on the move only before it arrives or once it is pulled.
    switch (cup.coffeStage) {
        case CoffeeStates::Moving:
            return !cup.atCoffeeSlot || cup.pickerUsed;
        case CoffeeStates::MovingToCustomer:
        case CoffeeStates::CoffeePickedup:
            return true;
        default:
            return false;
    }
}

// Boxes remain while one of them does not have isServed set, or while the current one has not
// received all its cups. A line with no boxes passes all_of, so currentBox alone decides there.
bool HasBoxesToServe(const BoxController& line) {
    const bool called = std::all_of(line.coffeeBoxes.begin(), line.coffeeBoxes.end(),
                                    [](const CoffeeBox* box) { return box->isServed; });
    return !called ||
           (line.currentBox && line.currentBox->receivedCoffee < BoxController::kCupsPerBox);
}

// Needs a holder row and a current box: IsAtRest checks the row first and asks this only with a
// box at the station.
bool RowHoldsWhatTheStationPulls(const BoxController& line) {
    const CupHolderController& row = *line.cupHolderController;
    // A box with all its cups on the way pulls nothing more, whatever stands in the row. Otherwise
    // one cup is enough, if it has arrived in its slot and is of the required kind.
    return line.currentBox->coffeeOnTheWay < BoxController::kCupsPerBox &&
           std::any_of(row.cupHolders.begin(), row.cupHolders.end(), [&](const CupHolder* slot) {
               return slot->currentCoffee && slot->coffeeIsHere &&
                      slot->currentCoffee->coffeeType == line.currentRequiredCoffee;
           });
}

// Cells are one unit apart; a neighbour stands about one unit away along x or z.
constexpr float kNeighbourTolerance = 0.15f;

std::optional<CoffeeType> SeenKind(const Coffee& cup) {
    if (cup.isHidden) {
        return std::nullopt;
    }
    return cup.coffeeType;
}

// Compares positions on the ground plane and leaves height out. An offset of (1.1, 0.1) counts as
// a neighbour; a diagonal one of (1, 1) does not, since the other axis has to stay below 0.15.
bool AreNeighbours(const Platform::Component& a, const Platform::Component& b) {
    const glm::vec3 offset = a.GetTransform().Position() - b.GetTransform().Position();
    const float dx = std::abs(offset.x);
    const float dz = std::abs(offset.z);
    return (std::abs(dx - 1.0f) < kNeighbourTolerance && dz < kNeighbourTolerance) ||
           (std::abs(dz - 1.0f) < kNeighbourTolerance && dx < kNeighbourTolerance);
}

template <typename T>
bool IsShown(const T& piece) {
    return piece.Object().ActiveInHierarchy();
}

// A bomb that has stopped (disarmed or exploded) no longer counts down and shows no number.
std::vector<SeenBomb> ReadBombs(const std::vector<Bomb*>& bombs) {
    std::vector<SeenBomb> counting;
    for (Bomb* bomb : bombs) {
        if (IsShown(*bomb) && !bomb->BombStopped()) {
            counting.push_back(
                {.bomb = bomb, .secondsLeft = bomb->BombTimer(), .free = bomb->CanBeDisarmed()});
        }
    }
    return counting;
}

std::vector<FreeCup> ReadFreeCups(const std::vector<Coffee*>& cups,
                                  const std::vector<SeenBomb>& bombs) {
    std::vector<FreeCup> free;
    for (Coffee* cup : cups) {
        if (cup->coffeStage != CoffeeStates::CanMove || !IsShown(*cup)) {
            continue;
        }
        FreeCup seen{
            .cup = cup, .kind = SeenKind(*cup), .lockedNeighbours = {}, .blockedBombs = {}};
        for (const Coffee* other : cups) {
            // The cup cannot turn up as its own neighbour: it is in state CanMove, and only Locked
            // ones are taken here.
            if (other->coffeStage == CoffeeStates::Locked && IsShown(*other) &&
                AreNeighbours(*cup, *other)) {
                seen.lockedNeighbours.push_back(SeenKind(*other));
            }
        }
        // A bomb that is free already gains nothing from this cup's leaving, so only blocked ones
        // are noted.
        for (const SeenBomb& bomb : bombs) {
            if (!bomb.free && AreNeighbours(*cup, *bomb.bomb)) {
                seen.blockedBombs.push_back(bomb.secondsLeft);
            }
        }
        free.push_back(std::move(seen));
    }
    return free;
}

void ReadHolderRow(const CupHolderController& row, BoardReading& reading) {
    for (const CupHolder* slot : row.cupHolders) {
        // A cup takes up its slot while it is still walking there. An empty slot that is locked
        // adds to neither the cups nor the free slots.
        if (slot->currentCoffee) {
            reading.rowCups.push_back(SeenKind(*slot->currentCoffee));
        } else if (!slot->isLocked) {
            ++reading.freeSlots;
        }
    }
}

// Boxes stand in queue order by queueNumber; a box that has been sent all its cups is done, as
// far as a player is concerned, even before it packs and leaves.
std::vector<WantedBox> ReadQueue(const BoxController& line) {
    // A copy is sorted, so the controller's own list keeps its order. Boxes with equal numbers
    // stay in list order.
    std::vector<const CoffeeBox*> boxes(line.coffeeBoxes.begin(), line.coffeeBoxes.end());
    std::stable_sort(boxes.begin(), boxes.end(), [](const CoffeeBox* a, const CoffeeBox* b) {
        return a->queueNumber < b->queueNumber;
    });
    std::vector<WantedBox> queue;
    for (const CoffeeBox* box : boxes) {
        // Cups on the way count as delivered: with three to a box and two sent, one is missing.
        const int missing = BoxController::kCupsPerBox - box->coffeeOnTheWay;
        if (box->boxState != BoxStates::Leaving && missing > 0) {
            queue.push_back({.kind = box->coffeeType, .missing = missing});
        }
    }
    return queue;
}

// The hands stand over the taught cups in the controller's order.
void ReadTutorialHand(const TutorialController& tutorial, BoardReading& reading) {
    // Hands and cups are paired by index, so the shorter list sets the end.
    const std::size_t count = std::min(tutorial.tutorialHands.size(), tutorial.coffees.size());
    for (std::size_t turn = 0; turn < count; ++turn) {
        const Platform::SceneObject* hand = tutorial.tutorialHands[turn];
        if (!hand || !hand->ActiveInHierarchy()) {
            continue;
        }
        reading.handShown = true;
        // Searches the free cups already read, which is why Read calls this after ReadFreeCups. A
        // taught cup that cannot move is not found and leaves pointedCup as it was, with handShown
        // still set. If several hands are shown, the last one with a match wins.
        const auto pointed = std::find_if(
            reading.freeCups.begin(), reading.freeCups.end(),
            [cup = tutorial.coffees[turn]](const FreeCup& each) { return each.cup == cup; });
        if (pointed != reading.freeCups.end()) {
            reading.pointedCup = static_cast<std::size_t>(pointed - reading.freeCups.begin());
        }
    }
}

template <typename T>
const T* FirstShown(const std::vector<T*>& pieces) {
    const auto shown =
        std::find_if(pieces.begin(), pieces.end(), [](const T* piece) { return IsShown(*piece); });
    return shown == pieces.end() ? nullptr : *shown;
}

}  // namespace

// Two things keep a board busy: a cup on its way, or a line that has yet to act by itself, because
// no box is at the station or the row holds a cup to pull. A line without a holder row, or with no
// boxes left to serve, is passed over.
bool IsAtRest(const std::vector<Coffee*>& cups, const std::vector<BoxController*>& lines) {
    if (std::any_of(cups.begin(), cups.end(),
                    [](const Coffee* cup) { return IsOnTheMove(*cup); })) {
        return false;
    }
    for (const BoxController* line : lines) {
        if (!line->cupHolderController || !HasBoxesToServe(*line)) {
            continue;
        }
        if (!line->boxAtStation || RowHoldsWhatTheStationPulls(*line)) {
            return false;
        }
    }
    return true;
}

// Before any Follow both lists are empty, which counts as at rest.
bool BoardParts::AtRest() const {
    return IsAtRest(_cups, _lines);
}

// The lists hold plain pointers into the level and are good only while it stands. Following the
// same level again returns at once, so pieces added to it since the first walk are not picked up.
void BoardParts::Follow(const Platform::SceneObject& level) {
    if (_level.Get() == &level) {
        return;
    }
    _level = &level;
    _cups.clear();
    _bombs.clear();
    _lines.clear();
    _tutorials.clear();
    // One walk over a level of many objects, rather than one for each kind of piece.
    level.Visit(true, [this](const Platform::SceneObject& object) {
        for (const auto& component : object.Components()) {
            Platform::Component* piece = component.get();
            if (auto* cup = Platform::ComponentAs<Coffee>(piece)) {
                _cups.push_back(cup);
            } else if (auto* bomb = Platform::ComponentAs<Bomb>(piece)) {
                _bombs.push_back(bomb);
            } else if (auto* line = Platform::ComponentAs<BoxController>(piece)) {
                _lines.push_back(line);
            } else if (auto* tutorial = Platform::ComponentAs<TutorialController>(piece)) {
                _tutorials.push_back(tutorial);
            }
        }
    });
}

BoardReading BoardParts::Read() const {
    BoardReading reading;
    const Platform::SceneObject* level = _level.Get();
    // A level that is gone or switched off gives an empty reading, and the test comes before any
    // piece pointer is used.
    if (!level || !level->ActiveInHierarchy()) {
        return reading;
    }
    reading.bombs = ReadBombs(_bombs);
    reading.freeCups = ReadFreeCups(_cups, reading.bombs);
    if (const TutorialController* tutorial = FirstShown(_tutorials)) {
        ReadTutorialHand(*tutorial, reading);
    }
    const BoxController* line = FirstShown(_lines);
    if (!line) {
        return reading;
    }
    reading.queue = ReadQueue(*line);
    if (line->cupHolderController) {
        ReadHolderRow(*line->cupHolderController, reading);
    }
    return reading;
}

BoardReading ReadBoard(const Platform::SceneObject& level) {
    BoardParts parts;
    parts.Follow(level);
    return parts.Read();
}

}  // namespace Brewline::Sim
