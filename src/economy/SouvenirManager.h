#pragma once

#include <cstdint>

#include "core/Singleton.h"
#include "platform/base/Event.h"

namespace Platform {
class Transform;
}

namespace Trellis {

/// The souvenir collection: a level (how many souvenirs are unlocked, persisted) and a view
/// with one child per souvenir in unlock order. Its operations are public for the view's
/// buttons; nothing in the game calls them yet.
///
/// The children are not brought in line with the loaded level at start-up; only setting the
/// level shows them.
class SouvenirManager final : public Singleton<SouvenirManager> {
public:
    /// Souvenir level. Persisted, default 0.
    static inline std::int32_t _souvenirLevel = 0;

    /// Raised by Activate, after the view is shown.
    static inline Platform::Event<> OnSouvenirOpen;
    /// Raised with the new level whenever it is set, before the souvenirs are shown.
    static inline Platform::Event<std::int32_t> OnSouvenirLevelUpgraded;

    /// Designer-set: the root of the souvenir view.
    Platform::Transform* _parent = nullptr;
    /// Designer-set: one child per souvenir, in unlock order (one per reachable level).
    Platform::Transform* _souvenirParent = nullptr;

    [[nodiscard]] static std::int32_t SouvenirLevel() { return _souvenirLevel; }
    /// Stores `level`, raises OnSouvenirLevelUpgraded(level), then makes the first `level`
    /// children of `_souvenirParent` active. Later children are left as they are: lowering the
    /// level hides nothing. Needs the registered instance for the children; a level past the
    /// last souvenir shows them all and logs a warning.
    static void SetSouvenirLevel(std::int32_t level);

    /// Shows the view, then raises OnSouvenirOpen.
    void Activate();
    /// Hides the view.
    void Deactivate();
    /// SouvenirLevel + 1.
    void Upgrade();

    /// Designer tooling (the singleton's naming, then): hides the view and every souvenir; the
    /// level is not touched.
    void OnValidate() override;

private:
    void ShowFirst(std::int32_t count) const;
};

}  // namespace Trellis
