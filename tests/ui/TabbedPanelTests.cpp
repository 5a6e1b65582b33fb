// A tabbed panel built from content templates: its tabs, selection by a tab button's place, the
// fades that show and hide it, and the errors of a panel set up wrong.
#include "ui/TabbedUIPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "support/DataFolder.h"
#include "ui/PanelComponents.h"
#include "ui/UI.h"

namespace Trellis::UI {
namespace {

// A power of two, so times summed in whole frames are exact in binary floating point and carry no
// rounding error into the fade checks.
constexpr float kFrame = 1.0f / 64.0f;

// The two sprites differ, which lets a test read the selection from the background. There is no
// iconImage field, so that reference stays null.
constexpr const char* kTabButton = R"({"objects": [{"name": "Tab", "components": [
  {"type": "Platform::RectTransform"},
  {"type": "Platform::UIImage"},
  {"type": "Platform::Button"},
  {"type": "Trellis::UI::TabButton", "fields": {
     "button": {"path": "Tab", "type": "Platform::Button"},
     "backgroundImage": {"path": "Tab", "type": "Platform::UIImage"},
     "titleText": {"path": "Tab/Title", "type": "Platform::UIText"},
     "activeSprite": "Button", "inactiveSprite": "Panel"}}],
  "children": [{"name": "Title", "components": [{"type": "Platform::RectTransform"},
                                                {"type": "Platform::UIText"}]}]}]})";

// Holds no TabButton, so the last test can use the same file as a wrong button template.
constexpr const char* kPage = R"({"objects": [{"name": "Page", "components": [
  {"type": "Platform::RectTransform"}, {"type": "Trellis::UI::PagePanel"}]}]})";

// Reference paths start at the root object's own name, so canvasGroup points back at "Tabs"
// itself.
constexpr const char* kPanel = R"({"objects": [{"name": "Tabs", "components": [
  {"type": "Platform::RectTransform"}, {"type": "Platform::CanvasGroup"},
  {"type": "Trellis::UI::TabbedUIPanel", "fields": {
     "exitButton": {"path": "Tabs/Exit", "type": "Platform::Button"},
     "tabButtonContainer": {"path": "Tabs/Buttons", "type": "Platform::RectTransform"},
     "tabPanelContainer": {"path": "Tabs/Pages", "type": "Platform::RectTransform"},
     "canvasGroup": {"path": "Tabs", "type": "Platform::CanvasGroup"},
     "tabButtonPrefab": "prefabs/Tab.json", "tabPanelPrefab": "prefabs/Page.json"}}],
  "children": [
    {"name": "Exit", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Button"}]},
    {"name": "Buttons", "components": [{"type": "Platform::RectTransform"}]},
    {"name": "Pages", "components": [{"type": "Platform::RectTransform"}]}]}]})";

class Tabs : public ::testing::Test {
protected:
    // The types must be registered before Build parses a panel, because the JSON names its
    // components by string.
    Tabs() {
        Platform::RegisterPlatformComponents(library.Registry());
        RegisterPanelComponents(library.Registry());
    }

    // Returns the panel before Init, so the caller can test Init itself. The counter gives each
    // panel its own file name, which matters where one test builds two.
    TabbedUIPanel& Build(const char* text = kPanel) {
        const std::string file = "prefabs/Tabs" + std::to_string(++built) + ".json";
        auto& object = Platform::Instantiate(*library.ParseText(text, file));
        auto& panel = *object.GetComponent<TabbedUIPanel>();
        panel.OnDeactivate.Subscribe([this] { ++deactivations; });
        return panel;
    }
    void Run(float seconds) {
        // Steps whole frames, rounding up: 0.1 seconds is 6.4 frames and runs 7. The small
        // tolerance stops a rounding error in the requested time from adding a frame, so Run(2 *
        // kFrame) steps exactly twice.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            engine.Step(kFrame);
        }
    }
    // Calls the button directly without stepping the engine, so a test can check the effects right
    // after it.
    static void Click(Platform::Button& button) {
        button.PointerPressed();
        button.PointerReleased(true);
    }
    // Which tabs' pages are up, and which buttons show the selected background.
    [[nodiscard]] std::string Pages(const TabbedUIPanel& tabs) const {
        std::string shown;
        for (const auto& tab : tabs.Tabs()) {
            // ActiveSelf reads the page's own flag, so the result holds even while the panel
            // around it is hidden. "100" means that the first of three pages is up.
            shown += tab->Panel()->Object().ActiveSelf() ? '1' : '0';
        }
        return shown;
    }
    [[nodiscard]] static std::string Backgrounds(const TabbedUIPanel& tabs) {
        std::string shown;
        for (const auto& tab : tabs.Tabs()) {
            const TabButton& button = *tab->Button();
            shown += button.backgroundImage->GetSprite() == button.activeSprite ? '1' : '0';
        }
        return shown;
    }

    // The panel names its tab templates by file: they lie in a content folder of the test's own.
    [[nodiscard]] std::filesystem::path ContentFolder() const {
        // Runs while the library member is being initialised, so it may use only members declared
        // before it.
        std::filesystem::path root = data.Path() / "content";
        std::filesystem::create_directories(root / "prefabs");
        // Each stream is a temporary closed at the end of its statement, so both files are fully
        // written before the library receives the folder.
        std::ofstream(root / "prefabs/Tab.json") << kTabButton;
        std::ofstream(root / "prefabs/Page.json") << kPage;
        return root;
    }

    // Must stay above the library: members are initialised in declaration order, and ContentFolder
    // reads this path.
    Testing::DataFolder data;
    Platform::Engine engine;
    Platform::ContentLibrary library{ContentFolder()};
    // Parsed first, so the panel's references to them resolve.
    int deactivations = 0;
    int built = 0;
};

TEST_F(Tabs, InitMakesThreeTabsInsideAHiddenPanelWithTheFirstSelected) {
    TabbedUIPanel& tabs = Build();
    tabs.Init();
    EXPECT_FALSE(tabs.IsActive());
    EXPECT_FALSE(tabs.Object().ActiveSelf());
    ASSERT_EQ(tabs.Tabs().size(), 3u);
    for (const auto& tab : tabs.Tabs()) {
        EXPECT_EQ(tab->Button()->titleText->Text(), "New Tab");
        EXPECT_EQ(tab->Button()->iconImage, nullptr);
    }
    // The selection is already made while the panel is hidden, before any Activate.
    EXPECT_EQ(tabs.SelectedTab(), tabs.Tabs()[0].get());
    EXPECT_EQ(Pages(tabs), "100");
    EXPECT_EQ(Backgrounds(tabs), "100");
    EXPECT_EQ(tabs.Object().Find("Buttons")->ChildCount(), 3u);
    EXPECT_EQ(tabs.Object().Find("Pages")->ChildCount(), 3u);
}

TEST_F(Tabs, AClickOnATabButtonSelectsTheTabAtItsPlace) {
    TabbedUIPanel& tabs = Build();
    tabs.Init();
    tabs.Activate();
    Click(*tabs.Tabs()[2]->Button()->button);
    EXPECT_EQ(tabs.SelectedTab(), tabs.Tabs()[2].get());
    EXPECT_EQ(Pages(tabs), "001");
    EXPECT_EQ(Backgrounds(tabs), "001");
    // A second click on the selected tab must not toggle it off.
    Click(*tabs.Tabs()[2]->Button()->button);
    EXPECT_EQ(Pages(tabs), "001") << "the selected tab is selected again";
}

TEST_F(Tabs, ShowingFadesInAndReselectsTheFirstTab) {
    TabbedUIPanel& tabs = Build();
    tabs.Init();
    auto& group = *tabs.canvasGroup;
    tabs.Activate();
    EXPECT_TRUE(tabs.IsActive());
    EXPECT_TRUE(tabs.Object().ActiveSelf());
    Run(TabbedUIPanel::kFadeSeconds / 2);
    // Strict bounds at half time show that a fade is under way without fixing the shape of its
    // curve.
    EXPECT_GT(group.Alpha(), 0.0f);
    EXPECT_LT(group.Alpha(), 1.0f);
    // Moves the selection off the first tab; otherwise the reselection by the next Activate could
    // not be seen.
    tabs.SetSelectedTab(1);
    tabs.Activate();
    EXPECT_EQ(group.Alpha(), 0.0f) << "a second Activate fades from the start";
    EXPECT_EQ(Pages(tabs), "100");
    // The extra frame carries the time past the end of the fade, where alpha must rest at 1.
    Run(TabbedUIPanel::kFadeSeconds + kFrame);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
}

TEST_F(Tabs, HidingWaitsForTheFadeAndAnActivateDuringItKeepsThePanel) {
    TabbedUIPanel& tabs = Build();
    tabs.Init();
    tabs.Activate();
    Run(TabbedUIPanel::kFadeSeconds + kFrame);

    Click(*tabs.exitButton);
    // Stops a frame short of the fade's length; the two frames run below then cross its end.
    Run(TabbedUIPanel::kFadeSeconds - kFrame);
    EXPECT_TRUE(tabs.Object().ActiveSelf()) << "visible until the fade ends";
    EXPECT_EQ(deactivations, 0);
    Run(2 * kFrame);
    EXPECT_FALSE(tabs.Object().ActiveSelf());
    EXPECT_FALSE(tabs.IsActive());
    EXPECT_EQ(deactivations, 1);

    // Starts a fade-out and interrupts it halfway, with deactivations still at 1 from the first
    // hide.
    tabs.Activate();
    tabs.Deactivate();
    Run(TabbedUIPanel::kFadeSeconds / 2);
    tabs.Activate();
    // Twice the fade's length gives a fade-out that was not cancelled time to finish and hide the
    // panel.
    Run(2 * TabbedUIPanel::kFadeSeconds);
    EXPECT_TRUE(tabs.IsActive());
    EXPECT_TRUE(tabs.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(tabs.canvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(deactivations, 1) << "the cancelled fade-out raised nothing";
}

TEST_F(Tabs, ATitleShowsWithoutSurroundingBlanks) {
    TabbedUIPanel& tabs = Build();
    tabs.Init();
    TabButton& button = *tabs.Tabs()[1]->Button();
    button.SetTitle(" \t Cups  \n");
    EXPECT_EQ(button.titleText->Text(), "Cups");
    // A title of nothing but blanks becomes empty.
    button.SetTitle("   ");
    EXPECT_EQ(button.titleText->Text(), "");
}

TEST_F(Tabs, NewTabsReplaceTheListAndAStaleButtonPastItSelectsNothing) {
    TabbedUIPanel& tabs = Build();
    tabs.Init();
    // Refers to the component in the scene, not to the list entry, so it stays valid after
    // CreateTabs replaces the list.
    TabButton& stale = *tabs.Tabs()[2]->Button();
    tabs.CreateTabs(2);
    ASSERT_EQ(tabs.Tabs().size(), 2u);
    // Three buttons from Init plus two new ones make five.
    EXPECT_EQ(tabs.Object().Find("Buttons")->ChildCount(), 5u) << "earlier objects stay";
    // Selects the second tab so that a wrong fallback to the first would show. The stale button
    // has place 2, while the new list ends at place 1.
    tabs.SetSelectedTab(1);
    Click(*stale.button);
    EXPECT_EQ(tabs.SelectedTab(), tabs.Tabs()[1].get()) << "no tab has the stale button's place";
}

TEST_F(Tabs, APanelSetUpWrongSaysWhatIsMissing) {
    std::string noPages = kPanel;
    // The cut takes the leading comma too, which keeps the JSON valid. If the text is not found,
    // replace throws, so a change to kPanel cannot go unnoticed here.
    noPages.replace(noPages.find(R"(, "tabPanelPrefab": "prefabs/Page.json")"),
                    std::string(R"(, "tabPanelPrefab": "prefabs/Page.json")").size(), "");
    TabbedUIPanel& unset = Build(noPages.c_str());
    EXPECT_THROW(
        {
            try {
                unset.Init();
            } catch (const ScreenSetupError& error) {
                // Checks the message inside, then rethrows so that EXPECT_THROW still sees the
                // exception and its type.
                EXPECT_NE(std::string(error.what()).find("tabPanelPrefab"), std::string::npos);
                throw;
            }
        },
        ScreenSetupError);

    std::string pageAsButton = kPanel;
    // 16 is the length of "prefabs/Tab.json". The page template loads well but has no TabButton.
    pageAsButton.replace(pageAsButton.find("prefabs/Tab.json"), 16, "prefabs/Page.json");
    TabbedUIPanel& wrong = Build(pageAsButton.c_str());
    EXPECT_THROW(wrong.Init(), ScreenSetupError);
    // The error comes after a copy was made, so Init has to take that copy out of the container
    // again.
    EXPECT_EQ(wrong.Object().Find("Buttons")->ChildCount(), 0u) << "the wrong copy is removed";
}

}  // namespace
}  // namespace Trellis::UI
