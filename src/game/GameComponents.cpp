/*
 * Tells the component registry which types and members the game exposes, under fixed text names.
 * RegisterGameComponents is the entry point: it registers the shared framework, service, economy
 * and screen components, then the game's enum names, then the game's own components through four
 * file-local helpers, and last the HUD icons. Each helper chains a Field call per exposed member,
 * pairing its name with a pointer to member. The functions keep no state of their own; everything
 * goes into the registry passed in.
 */
#include "game/GameComponents.h"

#include "core/FrameworkComponents.h"
#include "economy/EconomyComponents.h"
#include "services/ServiceComponents.h"
#include "ui/ScreenComponents.h"

#include <span>

#include "game/BoxController.h"
#include "game/Coffee.h"
#include "game/CoffeeBox.h"
#include "game/ColorController.h"
#include "game/CupHolder.h"
#include "game/CupHolderController.h"
#include "game/LevelController.h"
#include "game/NavMeshBaker.h"
#include "game/RewindController.h"
#include "game/boosters/HelperController.h"
#include "game/looks/HudIcons.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"

namespace Brewline {
namespace {

// Each name is a string written apart from the member it stands for, so renaming a member leaves
// the registered name as it was. The spelling coffeStage is the same on both sides.
void RegisterCup(Platform::ComponentRegistry& registry) {
    registry.Register<Coffee>("Brewline::Coffee")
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
        .Field("_triggers", &Coffee::_triggers)
        .Field("_rewindTriggers", &Coffee::_rewindTriggers);
    // Registered by type name alone; the link between the two rewind types is exposed on the
    // trigger, which holds its controller and an id.
    registry.Register<RewindController>("Brewline::RewindController");
    registry.Register<RewindTrigger>("Brewline::RewindTrigger")
        .Field("rewindController", &RewindTrigger::rewindController)
        .Field("triggerId", &RewindTrigger::triggerId);
}

void RegisterBoxLine(Platform::ComponentRegistry& registry) {
    registry.Register<BoxController>("Brewline::BoxController")
        .Field("coffeeBoxes", &BoxController::coffeeBoxes)
        .Field("lines", &BoxController::lines)
        .Field("cupHolderController", &BoxController::cupHolderController)
        .Field("coffeeDestination", &BoxController::coffeeDestination)
        .Field("productionLine", &BoxController::productionLine);
    // The running counts receivedCoffee and coffeeOnTheWay are not exposed as fields; they start
    // at 0 from their initializers.
    registry.Register<CoffeeBox>("Brewline::CoffeeBox")
        .Field("coffeeType", &CoffeeBox::coffeeType)
        .Field("coffeeSlots", &CoffeeBox::coffeeSlots)
        .Field("boxParent", &CoffeeBox::boxParent)
        .Field("animator", &CoffeeBox::animator);
}

void RegisterHolders(Platform::ComponentRegistry& registry) {
    // Lock and bonus settings are exposed on each holder, while the controller below exposes just
    // its cupHolders.
    registry.Register<CupHolder>("Brewline::CupHolder")
        .Field("isLocked", &CupHolder::isLocked)
        .Field("_unlockLevel", &CupHolder::_unlockLevel)
        .Field("_lockSprite", &CupHolder::_lockSprite)
        .Field("_unlockLevelText", &CupHolder::_unlockLevelText)
        .Field("isBonus", &CupHolder::isBonus)
        .Field("_baseSprite", &CupHolder::_baseSprite)
        .Field("appearDelay", &CupHolder::appearDelay)
        .Field("appearParticle", &CupHolder::appearParticle);
    registry.Register<CupHolderController>("Brewline::CupHolderController")
        .Field("cupHolders", &CupHolderController::cupHolders);
}

void RegisterLevelPieces(Platform::ComponentRegistry& registry) {
    registry.Register<LevelController>("Brewline::LevelController")
        .Field("cameraSize", &LevelController::cameraSize)
        .Field("confettiParticle", &LevelController::confettiParticle)
        .Field("levelType", &LevelController::levelType);
    // Field is called on what Register returned for this type, so names repeated from Coffee, such
    // as boxController, belong to HelperController here.
    registry.Register<HelperController>("Brewline::HelperController")
        .Field("rewindCounter", &HelperController::rewindCounter)
        .Field("cupHolderController", &HelperController::cupHolderController)
        .Field("boxController", &HelperController::boxController)
        .Field("coffeeSlots", &HelperController::coffeeSlots);
    // This type and Detector expose no fields, so their registration is the type name alone.
    registry.Register<NavMeshBaker>("Brewline::NavMeshBaker");
    registry.Register<Detector>("Brewline::Detector");
    registry.Register<ColorController>("Brewline::ColorController")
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
    // The Brewline:: prefix in the names registered further down keeps the game's types apart from
    // these shared ones, since all go into one registry.
    Trellis::RegisterFrameworkComponents(registry);
    Trellis::RegisterServiceComponents(registry);
    Trellis::RegisterEconomyComponents(registry);
    Trellis::UI::RegisterScreenComponents(registry);
    // The span takes its length from the name list, so a name added to a list needs no count
    // updated here.
    registry.RegisterEnum<CoffeeType>("Brewline::CoffeeType", std::span(kCoffeeTypeNames));
    registry.RegisterEnum<CoffeeStates>("Brewline::CoffeeStates", std::span(kCoffeeStatesNames));
    registry.RegisterEnum<BoxStates>("Brewline::BoxStates", std::span(kBoxStatesNames));
    registry.RegisterEnum<LevelTypes>("Brewline::LevelTypes", std::span(kLevelTypesNames));
    // Binds Coffee's boxController field before RegisterBoxLine has registered BoxController: a
    // pointer to member needs no BoxController object to exist.
    RegisterCup(registry);
    RegisterHolders(registry);
    RegisterBoxLine(registry);
    RegisterLevelPieces(registry);
    // Takes the registry's Assets() rather than the registry itself, unlike the calls above.
    RegisterHudIcons(registry.Assets());
}

}  // namespace Brewline
