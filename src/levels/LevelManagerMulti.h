#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "platform/base/Ref.h"
#include "platform/content/PreparedCopy.h"
#include "platform/content/Template.h"

namespace Trellis {

/// The manager that picks each level from designer-set template lists and builds a fresh copy
/// of it as a child of its own scene object (keeping the template's local placement). Every
/// template's root carries a Level.
///
/// Template choice for a normal level: the starting list while LevelIndex is below its length,
/// then the loop list, each at LevelIndex modulo the list's length. With 10 starting and 7 loop
/// templates, LevelIndex 10 builds loop template 3 (10 % 7), 14 builds loop template 0. A
/// challenge level (isHardLevel) builds _hardLevels[hardLevelIndex].
///
/// While the level-complete screen stands, the normal level that follows (the continue always
/// leads to one) is built ahead, inactive, a slice a frame; the next Build of that template
/// wakes that copy instead of building one, so the frame of the continue carries no whole build.
class LevelManagerMulti : public LevelManager {
public:
    /// Designer-set: played once, in order, from the first start.
    std::vector<std::shared_ptr<const Platform::Template>> _startingLevels;
    /// Designer-set: played in a cycle once the starting list is exhausted.
    std::vector<std::shared_ptr<const Platform::Template>> _loopLevels;
    /// Designer-set: the challenge levels, by hardLevelIndex.
    std::vector<std::shared_ptr<const Platform::Template>> _hardLevels;
    /// The level built last (null before the first build, or once it is gone).
    Platform::Ref<Level> _currentLevel;

    void Init() override {}
    /// Builds the chosen template, reports the level start, configures the new level and raises
    /// OnLevelBuild with it. Throws std::logic_error naming the manager when no template can be
    /// chosen (an empty list, a challenge index past the end) or the template's root has no
    /// Level; nothing is built then.
    void Build() override;
    /// Builds, as Build() does.
    void HardLevel() { Build(); }
    /// Activates the current level.
    void Activate() override;
    /// Unloads the current level (it goes at the end of the frame) and builds the next at once
    /// (waking the copy built ahead, when there is one).
    void NextLevel() override;
    /// Unloads the current level and builds the same choice again.
    void RestartLevel() override;
    /// The length of _hardLevels.
    [[nodiscard]] std::size_t HardLevelCount() const override { return _hardLevels.size(); }
    /// The content tool's check: throws std::logic_error naming the list and entry when a
    /// content folder would start but not play on, that is when _loopLevels is empty (the
    /// game reaches it after the starting levels) or an entry of any list is missing or has
    /// no Level on its root.
    void OnValidate() override;
    /// Builds the next normal level ahead while the level-complete screen stands.
    void Update() override;

    /// Objects created, or objects' fields set, per frame of building ahead: the largest
    /// shipped level (9,821 objects) stands ready 52 frames after the screen shows, at about
    /// half a millisecond a frame. A continue pressed sooner builds the rest at once.
    static constexpr std::size_t kStepsAheadPerFrame = 384;

private:
    /// "LevelManagerMulti on \"<path>\": ", the start of each error.
    [[nodiscard]] std::string Where() const;
    using TemplatePtr = std::shared_ptr<const Platform::Template>;
    [[nodiscard]] const TemplatePtr& ChosenTemplate() const;
    [[nodiscard]] const TemplatePtr& NormalTemplate() const;
    [[nodiscard]] const TemplatePtr& TemplateAt(
        const std::vector<std::shared_ptr<const Platform::Template>>& list,
        std::string_view listName, int index) const;
    [[nodiscard]] Level& CurrentLevel() const;
    [[nodiscard]] Platform::SceneObject& CopyOf(const Platform::Template& chosen);
    void BuildAhead();
    void Rebuild();

    std::unique_ptr<Platform::PreparedCopy> _ahead;
    // A template that failed to build ahead is left to Build, which reports the fault.
    bool _aheadFailed = false;
};

}  // namespace Trellis
