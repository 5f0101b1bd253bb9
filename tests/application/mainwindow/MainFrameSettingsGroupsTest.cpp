// The settings groups that have a single-group editor of their own, which nothing opens, reached
// through the running main window's rows instead: Preferences > Environment Config edits the
// environment group, File > Firmware Parameters the project parameters over their defaults.
// (Dev > Torque config and its torque pages: MainFrameTorqueConfigTest.)
#include "shell/gui/GeneralConfigFrame.h"
#include "shell/gui/IConfigCtrl.h"

#include "support/SampleK5Window.h"

#include <wx/stattext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class MainFrameSettingsGroupsTest : public SampleK5Window
{
protected:
    ~MainFrameSettingsGroupsTest() override { closeWindows(); }

    // The row's window, found by its title once the row has run.
    GeneralConfigFrame* openRow(const wxString& menu, const wxString& row, const wxString& title)
    {
        const int item = menuItem(menu, row);
        if (item == wxNOT_FOUND)
            return nullptr;
        command(item);
        wxTopLevelWindow* window = nullptr;
        EventPump::until([&] { return (window = windowTitled(title)) != nullptr; }, 10000);
        return dynamic_cast<GeneralConfigFrame*>(window);
    }
    static IConfigCtrl* controlFor(GeneralConfigFrame* frame, const wxString& key)
    {
        for (IConfigCtrl* control : frame->getControls())
            if (control->m_key == key)
                return control;
        return nullptr;
    }
    static bool shows(wxWindow* window, const wxString& label)
    {
        std::vector<wxStaticText*> labels;
        WindowLookup::collect(window, labels);
        return std::any_of(labels.begin(), labels.end(),
                           [&](wxStaticText* text) { return text->GetLabelText() == label; });
    }
    static std::string settingsText()
    {
        return TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg");
    }
    bool saved(GeneralConfigFrame* window)
    {
        wxButton* save = WindowLookup::buttonLabelled(window, "Save");
        if (save == nullptr)
            return false;
        wxWeakRef<wxWindow> open(window);
        WindowLookup::press(save);
        return EventPump::until([&] { return !open || open->IsBeingDeleted(); }, 5000);
    }

    NameTheEcuHook dialogs;
};
} // namespace

TEST_F(MainFrameSettingsGroupsTest, EnvironmentConfigEditsTheEnvironmentGroupAndKeepsItsOtherEntries)
{
    start("[environment]\ngauge_groups_float_behav=2\nExtLogViewer=/opt/viewer/bin/viewer\n");
    GeneralConfigFrame* window = openRow("Preferences", "Environment Config", "Environment Config");
    ASSERT_NE(window, nullptr) << WindowLookup::windowTitles();
    EXPECT_TRUE(shows(window, "ExtLogViewer"));
    IConfigCtrl* viewer = controlFor(window, "/environment/ExtLogViewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getValue(), "/opt/viewer/bin/viewer");

    viewer->setValue("/usr/local/bin/logview");
    ASSERT_TRUE(saved(window));
    const std::string text = settingsText();
    const size_t group = text.find("[environment]\n");
    ASSERT_NE(group, std::string::npos) << text;
    // The group with its last line end, up to the next group's header.
    const size_t next = text.find("\n[", group + 1);
    const std::string environment = text.substr(group, next == std::string::npos ? next : next + 1 - group);
    EXPECT_NE(environment.find("\nExtLogViewer=/usr/local/bin/logview\n"), std::string::npos) << text;
    EXPECT_NE(environment.find("\ngauge_groups_float_behav=2\n"), std::string::npos) << text;
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(MainFrameSettingsGroupsTest, FirmwareParametersShowsTheDefaultParametersAndStoresThemAsTheProjects)
{
    start("[defaultparams]\nBOOST=0\nCYL=4\n");
    GeneralConfigFrame* window = openRow("File", "Firmware Parameters", "Parameters Config");
    ASSERT_NE(window, nullptr) << WindowLookup::windowTitles();
    EXPECT_TRUE(shows(window, "BOOST"));
    EXPECT_TRUE(shows(window, "CYL"));
    IConfigCtrl* cylinders = controlFor(window, "/sessions//params/CYL");
    ASSERT_NE(cylinders, nullptr);
    EXPECT_EQ(cylinders->getValue(), "4");

    cylinders->setValue("6");
    ASSERT_TRUE(saved(window));
    const std::string text = settingsText();
    EXPECT_NE(text.find("[sessions/params]\nBOOST=0\nCYL=6\n"), std::string::npos) << text;
    // The defaults stay as shipped for the next project.
    EXPECT_NE(text.find("[defaultparams]\nBOOST=0\nCYL=4\n"), std::string::npos) << text;
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
