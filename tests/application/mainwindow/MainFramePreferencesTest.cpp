/*
 * Opens the preferences dialog over a real main window and clicks its two connection links,
 * checking which dialog each one brings up. A modal hook ends every dialog as it opens, so a click
 * returns with the result already recorded. The fixture writes the settings and copies the shipped
 * definition before the window is built, and takes the window and the global data down afterwards.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "shell/gui/ECUConfigPanel.h"
#include "tools/settings/GPSConfigDialog2.h"
#include "tools/settings/QTPreferencesDialog.h"

#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/StoredEcuPort.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace
{
// Ends every modal at once, as ModalRecorder does, and keeps what kind of dialog it was, over
// which window and with which controller.
class ConnectionDialogRecorder : public ModalRecorder
{
public:
    // The pointers are kept for comparison only: the dialog they came from has ended by the time
    // the test looks.
    struct Opened
    {
        wxString kind;
        wxWindow* parent;
        QuorTuneControllerIF* controller;
    };
    std::vector<Opened> opened;

protected:
    // An ECU or GPS dialog is noted here before the base class ends it; another kind adds nothing
    // to opened but still reaches shown.
    int Enter(wxDialog* dialog) override
    {
        if (auto* ecu = dynamic_cast<ECUConfigPanel*>(dialog))
            opened.push_back({"ECUConfigPanel", ecu->GetParent(), ecu->getController()});
        else if (auto* gps = dynamic_cast<GPSConfigDialog2*>(dialog))
            opened.push_back({"GPSConfigDialog2", gps->GetParent(), gps->getController()});
        return ModalRecorder::Enter(dialog);
    }
};

// Searches depth first and returns the first match, or null. GetLabelText leaves out mnemonic
// ampersands, so the text is given as the user sees it.
wxStaticText* labelNamed(wxWindow* window, const wxString& text)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabelText() == text)
            return label;
        if (wxStaticText* inner = labelNamed(child, text))
            return inner;
    }
    return nullptr;
}

// Hands the press straight to the label's handler, with no pointer or focus involved; a modal the
// link opens has ended when this returns.
void click(wxStaticText* link)
{
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetId(link->GetId());
    event.SetEventObject(link);
    link->GetEventHandler()->ProcessEvent(event);
}

// The main window as the program builds it, with the shipped preferences definition in its
// program tree.
class MainFramePreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With a port stored, the start does not stop to ask for one.
        SettingsDir::writeFile(0, withStoredEcuPort("\n[gps]\nenabled=0\n"));
        const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
        wxFileName::Mkdir(program + "preferences", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(wxCopyFile(TestPaths::program("/preferences/preferences.xml"), QTPreferencesDialog::getDefinitionPath()));
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), wxStringToStringHashMap());
        frame->Show();
    }
    void TearDown() override
    {
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }

    // A member, so it is there before SetUp writes into it and outlasts TearDown.
    SettingsDir dir;
    MainFrame* frame = nullptr;
};
}

TEST_F(MainFramePreferencesTest, TheShippedLinksOpenTheProgramsConnectionDialogs)
{
    ConnectionDialogRecorder modals;
    auto* preferences = new QTPreferencesDialog(frame, frame->getController());
    ASSERT_TRUE(modals.shown.empty()) << "the shipped definition loads without an error box";

    wxStaticText* ecu = labelNamed(preferences, "ECU Communication settings");
    ASSERT_NE(ecu, nullptr);
    click(ecu);
    ASSERT_EQ(modals.opened.size(), 1u);
    EXPECT_EQ(modals.opened[0].kind, "ECUConfigPanel");
    EXPECT_EQ(modals.opened[0].parent, preferences);
    EXPECT_EQ(modals.opened[0].controller, frame->getController());
    EXPECT_EQ(modals.shown.back().caption, "ECU Communication");

    wxStaticText* gps = labelNamed(preferences, "GPS Communication settings");
    ASSERT_NE(gps, nullptr);
    click(gps);
    // The ECU entry is still in opened, so the second click's dialog is at index 1.
    ASSERT_EQ(modals.opened.size(), 2u);
    EXPECT_EQ(modals.opened[1].kind, "GPSConfigDialog2");
    EXPECT_EQ(modals.opened[1].parent, frame) << "the GPS dialog sits over the preferences' own parent";
    EXPECT_EQ(modals.opened[1].controller, frame->getController());
    preferences->Destroy();
}
