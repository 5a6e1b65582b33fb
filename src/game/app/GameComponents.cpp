/*
 * Ties the type and field names that content uses to C++ types and members, so that scenes can be
 * built from them. RunGame calls RegisterGameComponents once the platform's own types are in and
 * before it looks up or loads a scene. That function takes in the other modules' types, the looks
 * and the enums, then the game's behaviours through the helpers below. The compiler checks each
 * member pointer but not the quoted name beside it, so renaming a member does not rename the field
 * for content.
 */
#include "game/app/GameComponents.h"

#include "core/FrameworkComponents.h"
#include "economy/EconomyComponents.h"
#include "services/ServiceComponents.h"
#include "toolkit/ToolkitComponents.h"
#include "ui/ScreenComponents.h"

#include <span>

#include "game/board/Coffee.h"
#include "game/board/ColorController.h"
#include "game/board/Detector.h"
#include "game/board/RewindController.h"
#include "game/board/RewindTrigger.h"
#include "game/bomb/Bomb.h"
#include "game/boosters/HelperController.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "game/holders/FailWarning.h"
#include "game/level/CameraFit.h"
#include "game/level/LevelController.h"
#include "game/level/NavMeshBaker.h"
#include "game/looks/GameLooks.h"
#include "game/meta/MetaComponents.h"
#include "game/sandbox/SandboxComponents.h"
#include "game/tutorial/TutorialController.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"

namespace Brewline {
namespace {

// Only what content sets is listed. Coffee::Start finds the agent, the obstacle and the level,
// helper and rewind controllers itself, so they have no field here. A cup copes without
// coffeePack, revealParticle, _sadEmoji, _collectParticle or fullRowSound, but
// _currentCoffeeModel, _triggers and _rewindTriggers must be set, as its code uses them unchecked.
// With no cupHolderController, a tap on a movable cup is refused as if the row were full.
void RegisterCup(Platform::ComponentRegistry& registry) {
    registry.Register<Coffee>()
        .Field("coffeeType", &Coffee::coffeeType)
        .Field("coffeStage", &Coffee::coffeStage)
        .Field("isHidden", &Coffee::isHidden)
        .Field("_currentCoffeeModel", &Coffee::_currentCoffeeModel)
        .Field("coffeePack", &Coffee::coffeePack)
        .Field("revealParticle", &Coffee::revealParticle)
        .Field("_sadEmoji", &Coffee::_sadEmoji)
        .Field("_collectParticle", &Coffee::_collectParticle)
        .Field("boxController", &Coffee::boxController)
        .Field("cupHolderController", &Coffee::cupHolderController)
        .Field("fullRowSound", &Coffee::fullRowSound)
        .Field("_triggers", &Coffee::_triggers)
        .Field("_rewindTriggers", &Coffee::_rewindTriggers);
    // Has no fields, yet must be registered for content to name it: a cup looks for it on its own
    // object and skips the rewind bookkeeping when there is none.
    registry.Register<RewindController>();
    registry.Register<RewindTrigger>()
        .Field("rewindController", &RewindTrigger::rewindController)
        .Field("triggerId", &RewindTrigger::triggerId);
}

void RegisterBoxLine(Platform::ComponentRegistry& registry) {
    registry.Register<BoxController>()
        .Field("coffeeBoxes", &BoxController::coffeeBoxes)
        .Field("lines", &BoxController::lines)
        .Field("cupHolderController", &BoxController::cupHolderController)
        .Field("coffeeDestination", &BoxController::coffeeDestination)
        .Field("productionLine", &BoxController::productionLine);
    // The order of coffeeSlots is the order of filling: a cup lands in the slot whose index is the
    // box's count before it, so with 2 cups received the next takes index 2, the third entry. The
    // list therefore needs a slot for each cup the box takes.
    registry.Register<CoffeeBox>()
        .Field("coffeeType", &CoffeeBox::coffeeType)
        .Field("coffeeSlots", &CoffeeBox::coffeeSlots)
        .Field("boxParent", &CoffeeBox::boxParent)
        .Field("animator", &CoffeeBox::animator);
}

// A holder's currentCoffee and coffeeIsHere are left out because they change during play: a tapped
// cup reserves the holder with the first and sets the second on arrival, and both are cleared when
// it gives the slot up.
void RegisterHolders(Platform::ComponentRegistry& registry) {
    registry.Register<CupHolder>()
        .Field("isLocked", &CupHolder::isLocked)
        .Field("_unlockLevel", &CupHolder::_unlockLevel)
        .Field("_lockSprite", &CupHolder::_lockSprite)
        .Field("_unlockLevelText", &CupHolder::_unlockLevelText)
        .Field("isBonus", &CupHolder::isBonus)
        .Field("_baseSprite", &CupHolder::_baseSprite)
        .Field("appearDelay", &CupHolder::appearDelay)
        .Field("appearParticle", &CupHolder::appearParticle);
    registry.Register<CupHolderController>().Field("cupHolders", &CupHolderController::cupHolders);
    registry.Register<FailWarning>()
        .Field("warningColor", &FailWarning::warningColor)
        .Field("pulses", &FailWarning::pulses);
}

void RegisterLevelPieces(Platform::ComponentRegistry& registry) {
    // The counter coffeeCounter is not a field here, since the cups build it up as they start.
    registry.Register<LevelController>()
        .Field("cameraSize", &LevelController::cameraSize)
        .Field("confettiParticle", &LevelController::confettiParticle)
        .Field("levelType", &LevelController::levelType);
    // The content's rewindCounter lasts only until a cup leaves its cell: Coffee::MoveToTarget
    // sets it to 1, and a rewind takes 1 off again. Cups search for this behaviour through their
    // parents, so it belongs on an object above them.
    registry.Register<HelperController>()
        .Field("rewindCounter", &HelperController::rewindCounter)
        .Field("cupHolderController", &HelperController::cupHolderController)
        .Field("boxController", &HelperController::boxController)
        .Field("coffeeSlots", &HelperController::coffeeSlots);
    registry.Register<NavMeshBaker>();
    registry.Register<CameraFit>()
        .Field("margin", &CameraFit::margin)
        .Field("topInset", &CameraFit::topInset)
        .Field("bottomInset", &CameraFit::bottomInset)
        .Field("pieceHalfSize", &CameraFit::pieceHalfSize)
        .Field("boxHalfSize", &CameraFit::boxHalfSize)
        .Field("boxCentre", &CameraFit::boxCentre);
    // Registering the type is not enough to free a locked cup: Coffee::OnTriggerEnter looks at the
    // other object's "Detector" tag, not at this component.
    registry.Register<Detector>();
    registry.Register<ColorController>()
        .Field("backgroundMat", &ColorController::backgroundMat)
        .Field("groundColor", &ColorController::groundColor)
        .Field("cupHolderColor", &ColorController::cupHolderColor)
        .Field("coffeeSlotColor", &ColorController::coffeeSlotColor)
        .Field("background", &ColorController::background)
        .Field("groundParent", &ColorController::groundParent)
        .Field("cupHolderParent", &ColorController::cupHolderParent)
        .Field("coffeeSlotParent", &ColorController::coffeeSlotParent);
}

}  // namespace

void RegisterGameComponents(Platform::ComponentRegistry& registry) {
    Trellis::RegisterFrameworkComponents(registry);
    Trellis::RegisterServiceComponents(registry);
    Trellis::RegisterToolkitComponents(registry);
    Trellis::RegisterEconomyComponents(registry);
    Trellis::UI::RegisterScreenComponents(registry);
    RegisterGameLooks(registry.Assets());
    // These enums type fields registered below, such as coffeStage, which holds a CoffeeStates
    // value.
    registry.RegisterEnum<CoffeeType>(std::span(kCoffeeTypeNames));
    registry.RegisterEnum<CoffeeStates>(std::span(kCoffeeStatesNames));
    registry.RegisterEnum<BoxStates>(std::span(kBoxStatesNames));
    registry.RegisterEnum<LevelTypes>(std::span(kLevelTypesNames));
    RegisterCup(registry);
    RegisterHolders(registry);
    RegisterBoxLine(registry);
    RegisterLevelPieces(registry);
    RegisterBombComponents(registry);
    RegisterTutorialComponents(registry);
    RegisterSandboxComponents(registry);
    RegisterMetaComponents(registry);
}

}  // namespace Brewline
