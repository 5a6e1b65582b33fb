/*
 * Chooses a template from the designer's lists, turns it into a level under this object and
 * announces it. Build runs the whole path: choose, copy, record as current, report, configure,
 * raise the event. While the level-complete screen stands, Update prepares the following normal
 * level in slices, and CopyOf later takes that copy if it still fits. NextLevel and RestartLevel
 * both unload first and then build, so a level must be current before either is called.
 */
#include "levels/LevelManagerMulti.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/Game.h"
#include "platform/content/TemplatePlan.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "services/Analytics.h"

namespace Trellis {
namespace {

// Without building a copy, so the check never wakes a level.
bool RootCarriesLevel(const Platform::Template& level) {
    const Platform::TemplatePlan& plan = level.Plan();
    if (plan.roots.size() != 1) {
        return false;
    }
    const auto& components = plan.nodes[static_cast<std::size_t>(plan.roots[0])].components;
    return std::any_of(
        components.begin(), components.end(), [](const Platform::PlanComponent& component) {
            // The component is made on its own, outside any scene, just to ask for its C++ type;
            // the cast also accepts classes derived from Level, and the object is freed on return.
            const std::unique_ptr<Platform::Component> made = component.type->Create();
            return dynamic_cast<const Level*>(made.get()) != nullptr;
        });
}

}  // namespace

std::string LevelManagerMulti::Where() const {
    return "LevelManagerMulti on \"" + Object().Path() + "\": ";
}

void LevelManagerMulti::OnValidate() {
    if (_loopLevels.empty()) {
        throw std::logic_error(Where() +
                               "_loopLevels is empty; the game plays it once the starting "
                               "levels are done, so it needs at least one template");
    }
    // Only the entries are checked here, so empty starting and challenge lists pass.
    for (const auto& [list, name] :
         {std::pair{&_startingLevels, "_startingLevels"}, std::pair{&_loopLevels, "_loopLevels"},
          std::pair{&_hardLevels, "_hardLevels"}}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string entry = std::string(name) + "/" + std::to_string(i);
            if (!(*list)[i]) {
                throw std::logic_error(Where() + entry + " names no template");
            }
            if (!RootCarriesLevel(*(*list)[i])) {
                throw std::logic_error(Where() + entry + ": " + (*list)[i]->File() +
                                       " is not a level (no Level on its root)");
            }
        }
    }
}

const LevelManagerMulti::TemplatePtr& LevelManagerMulti::TemplateAt(
    const std::vector<std::shared_ptr<const Platform::Template>>& list, std::string_view listName,
    int index) const {
    if (list.empty()) {
        throw std::logic_error(Where() + std::string(listName) +
                               " is empty; it needs at least one template");
    }
    // After the cast and the modulo even a negative index lands inside the list, so the sign has
    // to be tested separately below.
    const auto position = static_cast<std::size_t>(index) % list.size();
    if (index < 0 || !list[position]) {
        throw std::logic_error(Where() + std::string(listName) + " has no template at " +
                               std::to_string(index) + " (it has " + std::to_string(list.size()) +
                               ")");
    }
    return list[position];
}

const LevelManagerMulti::TemplatePtr& LevelManagerMulti::ChosenTemplate() const {
    if (isHardLevel) {
        // The range is checked before TemplateAt, whose modulo would wrap it: with 5 challenges,
        // index 7 would quietly build challenge 2.
        if (hardLevelIndex < 0 || static_cast<std::size_t>(hardLevelIndex) >= _hardLevels.size()) {
            throw std::logic_error(Where() + "_hardLevels has no template " +
                                   std::to_string(hardLevelIndex) + " (it has " +
                                   std::to_string(_hardLevels.size()) + ")");
        }
        return TemplateAt(_hardLevels, "_hardLevels", hardLevelIndex);
    }
    return NormalTemplate();
}

const LevelManagerMulti::TemplatePtr& LevelManagerMulti::NormalTemplate() const {
    // Once the starting list is exhausted the loop list is indexed by LevelIndex itself, not
    // by the distance past the starting list.
    if (static_cast<std::size_t>(LevelIndex) < _startingLevels.size()) {
        return TemplateAt(_startingLevels, "_startingLevels", LevelIndex);
    }
    return TemplateAt(_loopLevels, "_loopLevels", LevelIndex);
}

void LevelManagerMulti::Build() {
    const Platform::Template& chosen = *ChosenTemplate();
    Platform::SceneObject& copy = CopyOf(chosen);
    Level* level = copy.GetComponent<Level>();
    if (!level) {
        // The faulty copy is removed before throwing, and _currentLevel still refers to the
        // earlier level.
        Platform::Engine::Get().DestroyImmediate(copy);
        throw std::logic_error(Where() + "the template " + chosen.File() +
                               " has no Level on its root");
    }
    // Set before Configure and the event, so that a listener calling Activate reaches the new
    // level.
    _currentLevel = *level;
    if (isHardLevel) {
        Analytics::SendHardLevelStartEvent(LevelIndex);
    } else {
        Analytics::SendLevelStartEvent(LevelIndex);
    }
    level->Configure();
    OnLevelBuild.Raise(*level);
}

Platform::SceneObject& LevelManagerMulti::CopyOf(const Platform::Template& chosen) {
    // Moving the copy out empties _ahead whatever happens next; a copy that does not fit is
    // released when this function returns. Clearing the failure flag lets a later level-complete
    // screen try again.
    const std::unique_ptr<Platform::PreparedCopy> ahead = std::move(_ahead);
    _aheadFailed = false;
    // Templates are compared by address, so a copy prepared for another level is never woken in
    // place of the chosen one.
    if (ahead && &ahead->Source() == &chosen && ahead->Intact()) {
        return ahead->Take();
    }
    return Platform::Instantiate(chosen, &Object());
}

// LevelIndex has moved on when the screen shows, so the next level is known.
void LevelManagerMulti::Update() {
    if (Core::Game::CurrentState() == UI::GameStateEnum::LevelComplete && !_aheadFailed) {
        BuildAhead();
    }
}

void LevelManagerMulti::BuildAhead() {
    try {
        // NormalTemplate is asked directly, so an isHardLevel that is still set cannot select the
        // challenge again.
        const TemplatePtr& next = NormalTemplate();
        // A matching, intact copy is kept from frame to frame and merely advanced; otherwise
        // preparation starts afresh.
        if (!_ahead || &_ahead->Source() != next.get() || !_ahead->Intact()) {
            _ahead = std::make_unique<Platform::PreparedCopy>(next, Object());
        }
        _ahead->Advance(kStepsAheadPerFrame);
    } catch (const std::exception&) {
        _ahead.reset();
        // Without this flag Update would repeat the failing attempt on every frame of the screen.
        _aheadFailed = true;
    }
}

Level& LevelManagerMulti::CurrentLevel() const {
    return LiveLevel(_currentLevel, "Build() it first");
}

void LevelManagerMulti::Activate() {
    CurrentLevel().Activate();
}

// The old level leaves at the end of the frame and the new one is built at once, so both stand
// until then; level code must not look its level up by name.
void LevelManagerMulti::Rebuild() {
    // Unload must come first: Build replaces _currentLevel, so the reverse order would remove the
    // new level.
    CurrentLevel().Unload();
    Build();
}

// The same steps as RestartLevel: what differs is whether LevelIndex or the challenge choice was
// changed before the call.
void LevelManagerMulti::NextLevel() {
    Rebuild();
}

void LevelManagerMulti::RestartLevel() {
    Rebuild();
}

}  // namespace Trellis
