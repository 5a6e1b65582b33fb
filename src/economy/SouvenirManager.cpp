/*
 * Keeps the souvenir level in a static, saved member and shows it by activating children of the
 * souvenir parent. A new level is stored, announced through the event and then shown through the
 * registered instance. Opening and closing the view toggles its root and leaves the level alone.
 */
#include "economy/SouvenirManager.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<SouvenirManager> savedFields{
    Saved(SouvenirManager::_souvenirLevel, "_souvenirLevel", {0}),
};

const Platform::StaticReset resetSouvenirEvents{
    "Trellis::SouvenirManager", [] {
        SouvenirManager::OnSouvenirOpen.Clear();
        SouvenirManager::OnSouvenirLevelUpgraded.Clear();
    }};

}  // namespace

void SouvenirManager::SetSouvenirLevel(std::int32_t level) {
    // Stored before the event, so a handler that reads SouvenirLevel() sees the new value.
    _souvenirLevel = level;
    OnSouvenirLevelUpgraded.Raise(level);
    Instance().ShowFirst(level);
}

void SouvenirManager::ShowFirst(std::int32_t count) const {
    // Zero and negative counts stop here, before the cast to an unsigned size would turn -1 into a
    // huge count.
    if (!_souvenirParent || count <= 0) {
        return;
    }
    const Platform::SceneObject& souvenirs = _souvenirParent->Object();
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted > souvenirs.ChildCount()) {
        Platform::Log::Warning("SouvenirManager on \"" + Object().Path() + "\": level " +
                               std::to_string(count) + " but \"" + souvenirs.Path() + "\" holds " +
                               std::to_string(souvenirs.ChildCount()) +
                               " souvenirs; add one child per reachable level");
    }
    // Capped at the children present: level 5 with 3 souvenirs activates children 0 to 2.
    for (std::size_t i = 0; i < std::min(wanted, souvenirs.ChildCount()); ++i) {
        souvenirs.Child(i).SetActive(true);
    }
}

void SouvenirManager::Activate() {
    if (_parent) {
        _parent->Object().SetActive(true);
    }
    // Raised even when no view root is linked.
    OnSouvenirOpen.Raise();
}

void SouvenirManager::Deactivate() {
    if (_parent) {
        _parent->Object().SetActive(false);
    }
}

void SouvenirManager::Upgrade() {
    SetSouvenirLevel(SouvenirLevel() + 1);
}

void SouvenirManager::OnValidate() {
    Singleton::OnValidate();
    if (_parent) {
        _parent->Object().SetActive(false);
    }
    if (_souvenirParent) {
        const Platform::SceneObject& souvenirs = _souvenirParent->Object();
        for (std::size_t i = 0; i < souvenirs.ChildCount(); ++i) {
            souvenirs.Child(i).SetActive(false);
        }
    }
}

}  // namespace Trellis
