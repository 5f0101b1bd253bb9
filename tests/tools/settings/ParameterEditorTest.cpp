/*
 * Drives the settings editors through real wx windows and checks the rows they show and the text
 * that ends up in the settings file. A test that needs stored values writes file 0 before it asks
 * dir for the settings, then builds a frame, acts on it through events and reads back rows, paths
 * or the file. A choice in the session panel reaches the edit panels registered with it, and each
 * then moves from its default group to the chosen session's own group.
 */
#include "tools/settings/ConfigEditFrame.h"
#include "tools/settings/ConfigEditPanel.h"
#include "tools/settings/EnvironmentEditFrame.h"
#include "tools/settings/SessionSelectPanel.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <vector>

namespace
{
class ParameterEditorTest : public ::testing::Test
{
protected:
    // Windows a test leaves open are destroyed here. The list is copied because destroying a
    // window can change wxTopLevelWindows during the walk, and windows already waiting for
    // deletion are skipped. The short pump lets the deletions happen while dir, a member, still
    // exists.
    ~ParameterEditorTest() override
    {
        for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (!wxPendingDelete.Member(w))
                w->Destroy();
        EventPump::forMs(20);
    }

    std::vector<wxString> names(ConfigEditPanel* panel)
    {
        std::vector<wxString> out;
        for (size_t row = 0; row < panel->getRowCount(); ++row)
            out.push_back(panel->getName(row));
        return out;
    }
    // Reads the controls, not the settings, so an edit that is not saved yet shows up here too.
    std::vector<wxString> values(ConfigEditPanel* panel)
    {
        std::vector<wxString> out;
        for (size_t row = 0; row < panel->getRowCount(); ++row)
            out.push_back(panel->getValueControl(row)->GetValue());
        return out;
    }
    // ProcessEvent runs the handler before it returns, so the file can be read right after this
    // call.
    static void save(ConfigEditPanel* panel)
    {
        wxCommandEvent click(wxEVT_BUTTON, ConfigEditPanel::getSaveId());
        panel->GetEventHandler()->ProcessEvent(click);
    }
    // SetStringSelection can only pick an item that is in the list, so an unknown name such as
    // "P1" is appended first. Selecting from code raises no wxEVT_COMBOBOX, so the event is sent
    // by hand.
    static void choose(SessionSelectPanel* sessions, const wxString& name)
    {
        wxComboBox* combo = sessions->getCombo();
        if (combo->FindString(name) == wxNOT_FOUND)
            combo->Append(name);
        combo->SetStringSelection(name);
        wxCommandEvent selected(wxEVT_COMBOBOX, combo->GetId());
        selected.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(selected);
    }

    SettingsDir dir;
};
}

TEST_F(ParameterEditorTest, AnEmptyGroupWithAnEmptyDefaultHasNoRowsAndSaveStillWritesTheFile)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    auto* panel = new ConfigEditPanel(frame, wxID_ANY, "t", dir.settings(), "/none", "/nodefault", "/x");
    EXPECT_EQ(panel->getRowCount(), 0u);
    // Written past the panel, which has no rows to save. Its arrival on disk shows that Save
    // writes out the settings even so.
    dir.settings()->write("/pending/value", wxString("kept"));
    save(panel);
    EXPECT_EQ(SettingsDir::fileText(0), "[pending]\nvalue=kept\n");
}

TEST_F(ParameterEditorTest, TheEditorShowsTheDefaultsFirstAndSavesTheSessionAfterAChoice)
{
    SettingsDir::writeFile(0, "[defaultparams]\nA=1\nB=2\n");
    // A path the editor does not use, so the checks below notice if loading or saving leaves the
    // current path moved.
    dir.settings()->setPath("/elsewhere");
    auto* frame = new ConfigEditFrame(dir.settings(), nullptr, wxID_ANY, "Parameters");
    ConfigEditPanel* panel = frame->getEditPanel();
    EXPECT_EQ(names(panel), std::vector<wxString>({"A", "B"}));
    EXPECT_EQ(values(panel), std::vector<wxString>({"1", "2"}));
    EXPECT_EQ(panel->getPath(), "/defaultparams/");
    EXPECT_EQ(dir.settings()->getPath(), "/elsewhere");

    choose(frame->getSessionPanel(), "P1");
    EXPECT_EQ(panel->getPath(), "/sessions/P1/params/");
    // P1 has no entries yet, so its rows start from the defaults.
    EXPECT_EQ(values(panel), std::vector<wxString>({"1", "2"}));
    panel->getValueControl(1)->SetValue("7");
    save(panel);
    EXPECT_EQ(dir.settings()->getPath(), "/elsewhere");
    // Only B was edited, yet A is stored as well: the session gets a full copy of the rows.
    EXPECT_EQ(SettingsDir::keysOnDisk(0).at("sessions/P1/params"), std::vector<std::string>({"A", "B"}));

    // Changing the default afterwards must not reach P1, which still shows its own 7 and not 99.
    dir.settings()->write("/defaultparams/B", wxString("99"));
    choose(frame->getSessionPanel(), "P1");
    EXPECT_EQ(values(panel), std::vector<wxString>({"1", "7"}));
    EXPECT_EQ(SessionSelectPanel::findSessionName(frame), "P1");
}

TEST_F(ParameterEditorTest, ANameTheSessionLacksShowsEmptyWhileTheSessionHasOtherEntries)
{
    SettingsDir::writeFile(0, "[defaultparams]\nA=1\nB=2\n[sessions/P2/params]\nA=5\n");
    auto* frame = new ConfigEditFrame(dir.settings(), nullptr, wxID_ANY, "Parameters");
    // The sessions of the file are offered for choosing.
    ASSERT_EQ(frame->getSessionPanel()->getCombo()->GetCount(), 1u);
    EXPECT_EQ(frame->getSessionPanel()->getCombo()->GetString(0), "P2");
    choose(frame->getSessionPanel(), "P2");
    // The defaults stand in only for a session with no entries at all. P2 has A, so its missing B
    // is empty instead of the default 2.
    EXPECT_EQ(values(frame->getEditPanel()), std::vector<wxString>({"5", ""}));
}

TEST_F(ParameterEditorTest, OneChoiceSwitchesEveryRegisteredPanelToItsOwnSuffix)
{
    SettingsDir::writeFile(0, "[defaultTorqueConfig]\nmass=1\n[defaultTorqueConfig/drivetrain]\nratio=2\n"
                              "[sessions/S/torqueConfig]\nmass=10\n[sessions/S/torqueConfig/drivetrain]\nratio=20\n");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Torque");
    auto* sessions = new SessionSelectPanel(frame, wxID_ANY, "Project");
    auto* torque = new ConfigEditPanel(frame, wxID_ANY, "t", dir.settings(), "/defaultTorqueConfig/",
                                       "/defaultTorqueConfig/", "/torqueConfig/");
    auto* drivetrain = new ConfigEditPanel(frame, wxID_ANY, "d", dir.settings(), "/defaultTorqueConfig/drivetrain/",
                                           "/defaultTorqueConfig/drivetrain/", "/torqueConfig/drivetrain/");
    // The panels follow the choice only once they are registered as observers.
    sessions->addObserver(torque);
    sessions->addObserver(drivetrain);
    choose(sessions, "S");
    EXPECT_EQ(torque->getPath(), "/sessions/S/torqueConfig/");
    EXPECT_EQ(drivetrain->getPath(), "/sessions/S/torqueConfig/drivetrain/");
    EXPECT_EQ(values(torque), std::vector<wxString>({"10"}));
    EXPECT_EQ(values(drivetrain), std::vector<wxString>({"20"}));
    // Both panels leave the observer list while all the windows still exist.
    sessions->removeObserver(torque);
    sessions->removeObserver(drivetrain);
}

TEST_F(ParameterEditorTest, TypingASessionNameSwitchesNothing)
{
    SettingsDir::writeFile(0, "[defaultparams]\nA=1\n");
    auto* frame = new ConfigEditFrame(dir.settings(), nullptr, wxID_ANY, "Parameters");
    // SetValue sends no wxEVT_COMBOBOX, so the panel stays on the defaults, while findSessionName
    // still reads the typed text.
    frame->getSessionPanel()->getCombo()->SetValue("typed");
    EXPECT_EQ(frame->getEditPanel()->getPath(), "/defaultparams/");
    EXPECT_EQ(SessionSelectPanel::findSessionName(frame), "typed");
    EXPECT_EQ(SessionSelectPanel::findSessionName(nullptr), "");
}

TEST_F(ParameterEditorTest, TheEnvironmentEditorEditsTheEnvironmentGroup)
{
    SettingsDir::writeFile(0, "[environment]\nExtLogViewer=/usr/bin/viewer\n");
    auto* frame = new EnvironmentEditFrame(dir.settings(), nullptr, wxID_ANY, "Environment");
    ConfigEditPanel* panel = frame->getEditPanel();
    EXPECT_EQ(names(panel), std::vector<wxString>({"ExtLogViewer"}));
    // The space in the value must come back unquoted and unescaped in the file.
    panel->getValueControl(0)->SetValue("/opt/other viewer");
    save(panel);
    EXPECT_EQ(SettingsDir::fileText(0), "[environment]\nExtLogViewer=/opt/other viewer\n");
}
