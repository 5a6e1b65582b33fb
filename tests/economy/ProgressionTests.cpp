/*
 * Covers two progression components: the experience bar's first showing and the souvenir shelf.
 * The fixtures set by hand the links that the components need, then drive them through Init, Save
 * and the level setters. Experience is read back from the bar's fill and text, souvenirs from the
 * active flags of the shelf's children. Both experience and the souvenir level are static, so a
 * loaded value is there without the manager having shown it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "economy/EXPManager.h"
#include "economy/SouvenirManager.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UITestScene.h"
#include "platform/ui/UIText.h"
#include "save/Save.h"
#include "support/DataFolder.h"
#include "ui/EXPBar.h"

namespace Trellis {
namespace {

using Platform::SceneObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Experience : public ::testing::Test {
protected:
    // Builds the bar's two parts but leaves the manager's _expBar unset; a test that needs the
    // link makes it before calling Init.
    Experience() {
        bar._fill = &scene.Element(barObject, "Fill").AddComponent<Platform::SlicedFilledImage>();
        bar._fill->SetFillAmount(0.0f);  // as the bar is laid out in content
        bar._level = &scene.Element(barObject, "Level").AddComponent<Platform::UIText>();
    }

    Testing::DataFolder folder;
    Testing::UITestScene scene;
    SceneObject& barObject = scene.Element("EXP");
    UI::EXPBar& bar = barObject.AddComponent<UI::EXPBar>();
    EXPManager& manager = scene.engine.CreateObject("EXPManager").AddComponent<EXPManager>();
};

// The default is the smallest positive float, not 0: the bar fills to just above empty on its
// first level instead of treating an empty bar as a level crossed.
TEST_F(Experience, AFreshInstallShowsTheSmallestPositiveValueNotZero) {
    Save::Load();
    // Bit pattern 1 is the smallest positive float, about 1.4e-45. The bits are compared because
    // EXPECT_FLOAT_EQ allows a few steps of rounding and would accept 0 as equal.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(EXPManager::EXP), 0x00000001u);
    manager._expBar = &bar;

    manager.Init();
    // Ninety frames of a sixtieth make 1.5 seconds, so the fill is read after the bar has had time
    // to move.
    for (int frame = 0; frame < 90; ++frame) {
        scene.engine.Step(1.0f / 60.0f);
    }

    EXPECT_EQ(std::bit_cast<std::uint32_t>(bar._fill->FillAmount()), 0x00000001u);
    EXPECT_EQ(bar._level->Text(), "") << "no level was crossed";
}

TEST_F(Experience, InitWithoutABarNamesTheMissingLink) {
    // Caught by hand because the message matters too: it has to name both the object and the unset
    // field.
    try {
        manager.Init();
        FAIL() << "Init showed experience on no bar";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"EXPManager\": _expBar is not set"));
    }
}

class Souvenirs : public ::testing::Test {
protected:
    Souvenirs() {
        manager._parent = &view.GetTransform();
        manager._souvenirParent = &shelf.GetTransform();
        // Souvenirs start hidden, as does the view above them, so whatever Shown reports as true
        // was switched on by the manager.
        for (int i = 0; i < 4; ++i) {
            shelf.CreateChild("Souvenir " + std::to_string(i)).SetActive(false);
        }
        view.SetActive(false);
        SouvenirManager::OnSouvenirLevelUpgraded.Subscribe(
            [this](std::int32_t level) { raised.push_back(level); });
    }

    // Reads each child's own flag, so the result does not depend on whether the view around the
    // shelf is shown.
    [[nodiscard]] std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (std::size_t i = 0; i < shelf.ChildCount(); ++i) {
            shown.push_back(shelf.Child(i).ActiveSelf());
        }
        return shown;
    }

    Testing::DataFolder folder;
    Platform::Engine engine;
    SouvenirManager& manager =
        engine.CreateObject("SouvenirManager").AddComponent<SouvenirManager>();
    SceneObject& view = engine.CreateObject("Souvenirs");
    SceneObject& shelf = view.CreateChild("Shelf");
    std::vector<std::int32_t> raised;
};

TEST_F(Souvenirs, ALoadedLevelShowsNothingUntilAnUpgradeShowsOneMore) {
    // Saves 2, wipes it to 0 and loads it back, so the level can come only from the save.
    SouvenirManager::_souvenirLevel = 2;
    Save::SaveGame();
    SouvenirManager::_souvenirLevel = 0;
    Save::Load();
    EXPECT_EQ(SouvenirManager::SouvenirLevel(), 2);
    EXPECT_THAT(Shown(), ElementsAre(false, false, false, false));

    manager.Upgrade();

    EXPECT_EQ(SouvenirManager::SouvenirLevel(), 3);
    EXPECT_THAT(raised, ElementsAre(3));
    // The upgrade to 3 also shows the two souvenirs that the load left hidden: the first three
    // children are on, not just the third.
    EXPECT_THAT(Shown(), ElementsAre(true, true, true, false));
}

// Level 2 shows children 0 and 1, and going down to 1 leaves both on. Level 6 shows all four and
// logs one warning, and the event still carries 6 because the level is not clamped to the shelf.
TEST_F(Souvenirs, LoweringTheLevelHidesNothingAndALevelPastTheShelfIsAWarning) {
    SouvenirManager::SetSouvenirLevel(2);
    SouvenirManager::SetSouvenirLevel(1);
    EXPECT_THAT(Shown(), ElementsAre(true, true, false, false));

    const Platform::LogCapture log;
    SouvenirManager::SetSouvenirLevel(6);

    EXPECT_THAT(raised, ElementsAre(2, 1, 6));
    EXPECT_THAT(Shown(), ElementsAre(true, true, true, true));
    EXPECT_EQ(log.Count("level 6 but \"Souvenirs/Shelf\" holds 4 souvenirs"), 1);
}

TEST_F(Souvenirs, ActivateShowsTheViewBeforeAnnouncingItAndDeactivateHidesIt) {
    bool shownWhenAnnounced = false;
    // Samples the view's flag while the event is being raised; checking after Activate returns
    // could not reveal the order.
    SouvenirManager::OnSouvenirOpen.Subscribe([&] { shownWhenAnnounced = view.ActiveSelf(); });

    manager.Activate();
    EXPECT_TRUE(shownWhenAnnounced);
    manager.Deactivate();
    EXPECT_FALSE(view.ActiveSelf());
}

// The content tool's reset of the component: everything hidden, the level left alone.
TEST_F(Souvenirs, DesignerToolingHidesTheViewAndEverySouvenirAndPlacesTheObject) {
    SouvenirManager::SetSouvenirLevel(3);
    view.SetActive(true);
    // Name and position are put wrong first, so the checks below show that OnValidate sets them.
    manager.Object().SetName("Souvenir manager (1)");
    manager.Object().GetTransform().SetPosition({4.0f, 0.0f, -2.0f});

    manager.OnValidate();

    EXPECT_FALSE(view.ActiveSelf());
    EXPECT_THAT(Shown(), ElementsAre(false, false, false, false));
    EXPECT_EQ(SouvenirManager::SouvenirLevel(), 3);
    EXPECT_EQ(manager.Object().Name(), "SouvenirManager");
    EXPECT_EQ(manager.Object().GetTransform().Position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Trellis
