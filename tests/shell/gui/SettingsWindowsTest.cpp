/*
 * Opens the settings pages as real windows, operates them like a user and compares the settings
 * file afterwards. Free functions build each page as a GeneralConfigFrame, whose controls are each
 * bound to a key path; the tests find a control by key or position, change it, press Save and wait
 * for the frame to go. Helpers walk the window tree for labels and buttons. Closing and deletion
 * run through the event loop, so EventPump has to turn before the result of a save is final. The
 * fixture owns the settings folder and destroys leftover windows after each test.
 */
#include "shell/gui/ConfigPages.h"
#include "shell/gui/GeneralConfigFrame.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "shell/gui/IConfigCtrl.h"
#include "shell/gui/wxConfigComboBox.h"
#include "shell/gui/wxConfigTextCtrl.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

namespace
{
// Adds a child before its own children, so the result follows the order of creation within a
// level. The window passed in is not part of it.
void collectDescendants(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren())
    {
        out.push_back(child);
        collectDescendants(child, out);
    }
}

std::vector<wxWindow*> descendants(wxWindow* window)
{
    std::vector<wxWindow*> out;
    collectDescendants(window, out);
    return out;
}

// Collects static texts and box titles without mnemonic markers, as GetLabelText strips them.
std::vector<wxString> labelsOf(wxWindow* window)
{
    std::vector<wxString> labels;
    for (wxWindow* w : descendants(window))
        if (auto* text = wxDynamicCast(w, wxStaticText))
            labels.push_back(text->GetLabelText());
        else if (auto* box = wxDynamicCast(w, wxStaticBox))
            labels.push_back(box->GetLabelText());
    return labels;
}

// Needs the complete label; a part of a longer text does not count.
bool hasLabel(wxWindow* window, const wxString& label)
{
    const std::vector<wxString> labels = labelsOf(window);
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

wxButton* saveButtonOf(wxWindow* window)
{
    for (wxWindow* w : descendants(window))
        if (auto* button = wxDynamicCast(w, wxButton))
            if (button->GetLabelText() == "Save")
                return button;
    return nullptr;
}

// Returns null if no control is bound to the key; the path must be complete, with its leading
// slash.
IConfigCtrl* controlFor(GeneralConfigFrame* frame, const wxString& key)
{
    for (IConfigCtrl* control : frame->getControls())
        if (control->m_key == key)
            return control;
    return nullptr;
}

std::vector<wxString> keysOf(GeneralConfigFrame* frame)
{
    std::vector<wxString> keys;
    for (IConfigCtrl* control : frame->getControls())
        keys.push_back(control->m_key);
    return keys;
}

// Works on a pointer that may already be dangling: it is compared with the live top-level windows
// and followed only after a match. A window that waits for deletion counts as gone.
bool isGone(wxWindow* window)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (w == window)
            return wxPendingDelete.Member(w) || w->IsBeingDeleted();
    return true;
}

void clickSave(GeneralConfigFrame* frame)
{
    wxButton* save = saveButtonOf(frame);
    ASSERT_NE(save, nullptr);
    DialogTestSupport::click(save);
}

class SettingsWindowsTest : public ::testing::Test
{
protected:
    // Runs before the settings folder member is destroyed, so the frames go while their folder
    // still exists.
    ~SettingsWindowsTest() override
    {
        // Iterates over a copy, as destroying a window can change the global list. Windows already
        // queued for deletion are left alone.
        for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (!wxPendingDelete.Member(w))
                w->Destroy();
        // Gives the event loop time to carry out the pending deletions before the next test
        // begins.
        EventPump::forMs(20);
    }

    SettingsDir dir;
};
}

TEST_F(SettingsWindowsTest, EnvironmentPageSavesItsTwoEntriesIntoAnEmptyFileAndCloses)
{
    GeneralConfigFrame* frame = showEnvironmentConfigDialog(nullptr);
    EXPECT_EQ(frame->GetTitle(), "Environment Config");
    EXPECT_TRUE(hasLabel(frame, "ExtLogViewer"));
    EXPECT_TRUE(hasLabel(frame, "graphics_quality_factor"));
    EXPECT_TRUE(hasLabel(frame, kRestartNote));
    // The order of the controls matters as well: later tests address rows by position.
    EXPECT_EQ(keysOf(frame), std::vector<wxString>({"/environment/ExtLogViewer", "/graphics_quality_factor"}));
    auto* quality = dynamic_cast<wxConfigComboBox*>(controlFor(frame, "/graphics_quality_factor"));
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->GetCount(), 2u);

    clickSave(frame);
    // Save closes the frame, but the deletion happens later, so events are pumped until it is
    // gone.
    EXPECT_TRUE(EventPump::until([frame] { return isGone(frame); }));
    EXPECT_EQ(SettingsDir::keysOnDisk(0),
              SettingsDir::KeysByGroup({{"/", {"graphics_quality_factor"}}, {"environment", {"ExtLogViewer"}}}));
    // Entries without a value are written too, as empty ones. The key at the top level comes
    // before the first group header, which the INI format requires.
    EXPECT_EQ(SettingsDir::fileText(0), "graphics_quality_factor=\n[environment]\nExtLogViewer=\n");
}

TEST_F(SettingsWindowsTest, AnExternalProgramIsShownAndStoredAsTextOnly)
{
    SettingsDir::writeFile(0, "[environment]\nExtLogViewer=/opt/viewer/bin/viewer --open\n");
    GeneralConfigFrame* frame = showEnvironmentConfigDialog(nullptr);
    IConfigCtrl* viewer = controlFor(frame, "/environment/ExtLogViewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getValue(), "/opt/viewer/bin/viewer --open");
    // The value looks like a shell command that would create a file named "ran". If saving or
    // closing the page ran it, that file would appear in the settings folder.
    viewer->setValue("/usr/bin/false; touch " + dir.configDir() + "ran");
    clickSave(frame);
    EventPump::until([frame] { return isGone(frame); });
    EXPECT_FALSE(wxFileExists(dir.configDir() + "ran"));
    // The semicolon and the spaces have to reach the file unescaped.
    EXPECT_NE(SettingsDir::fileText(0).find("ExtLogViewer=/usr/bin/false; touch "), std::string::npos);
}

TEST_F(SettingsWindowsTest, ClosingWithoutSaveWritesNothing)
{
    SettingsDir::writeFile(0, "[gps]\nport=/dev/ttyS0\n");
    GeneralConfigFrame* frame = showGPSConfigDialog(nullptr);
    // The changed value lives in the control alone; without Save the file must keep its text
    // exactly.
    controlFor(frame, "/gps/port")->setValue("/dev/ttyUSB7");
    frame->Close();
    EventPump::until([frame] { return isGone(frame); });
    EXPECT_EQ(SettingsDir::fileText(0), "[gps]\nport=/dev/ttyS0\n");
}

TEST_F(SettingsWindowsTest, DefaultProtocolPageHasNoRestartNoteAndTakesTypedText)
{
    GeneralConfigFrame* frame = showDefaultProtocolConfigDialog(nullptr);
    EXPECT_FALSE(hasLabel(frame, kRestartNote));
    EXPECT_TRUE(hasLabel(frame, "protocol"));
    EXPECT_TRUE(hasLabel(frame, "read_realtime"));
    // Fatal on purpose, since the rows 0 and 1 are used by index below.
    ASSERT_EQ(frame->getControls().size(), 2u);
    IConfigCtrl* protocol = frame->getControls()[0];
    // The combo box must accept text that is not among its choices, and the save must not replace
    // it.
    protocol->setValue("NOT_IN_LIST");
    frame->getControls()[1]->setValue("VORU_RT_MT_NORMAL");
    clickSave(frame);
    EventPump::until([frame] { return isGone(frame); });
    EXPECT_EQ(dir.settings()->read("/devices/protocol", wxString()), "NOT_IN_LIST");
    EXPECT_EQ(dir.settings()->read("/devices/read_realtime", wxString()), "VORU_RT_MT_NORMAL");
    EXPECT_EQ(SettingsDir::keysOnDisk(0), SettingsDir::KeysByGroup({{"devices", {"protocol", "read_realtime"}}}));
}

TEST_F(SettingsWindowsTest, GpsPageOpensOnceAndOffersTheBaudRates)
{
    // The second call has to return the window that is already open instead of building another
    // with the same rows.
    GeneralConfigFrame* first = showGPSConfigDialog(nullptr);
    GeneralConfigFrame* second = showGPSConfigDialog(nullptr);
    EXPECT_EQ(first, second);
    int open = 0;
    // Counts by title over the top-level windows and skips those awaiting deletion, so a second
    // page would show up even if its pointer were not returned.
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetLabel() == "GPS Communication" && !isGone(w))
            ++open;
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(hasLabel(first, "Experiences show that ports over COM9 might not work"));
    EXPECT_TRUE(hasLabel(first, kRestartNote));
    auto* baud = dynamic_cast<wxConfigComboBox*>(controlFor(first, "/gps/baudrate"));
    ASSERT_NE(baud, nullptr);
    std::vector<wxString> rates;
    for (unsigned i = 0; i < baud->GetCount(); ++i)
        rates.push_back(baud->GetString(i));
    EXPECT_EQ(rates, std::vector<wxString>({"4800", "9600", "19200", "38400", "57600", "115200"}));

    // Once closed, the next call builds a new page.
    first->Destroy();
    // Destroy may leave the frame in the list for a while. The third call is made after it has
    // gone, to show that no stale pointer is handed out.
    EventPump::until([first] { return isGone(first); });
    GeneralConfigFrame* third = showGPSConfigDialog(nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_FALSE(isGone(third));
}

TEST_F(SettingsWindowsTest, IniFilePageListsTheDescriptionsBelowTheConfigFolder)
{
    // Sets up three cases: a matching name in the folder itself, one inside a hidden subfolder,
    // and a file whose name does not match. The first two must be offered.
    wxMkdir(dir.configDir() + ".hidden");
    TempDir::writeText(dir.configDir() + "quorTune-k5-1.2.3.ini", "");
    TempDir::writeText(dir.configDir() + ".hidden/quorTune-orbel-2.0.ini", "");
    TempDir::writeText(dir.configDir() + "other.ini", "");
    SettingsDir::writeFile(0, "[devices/k5]\niniFile=quorTune-k5-1.2.3.ini\n");
    LogCapture log;
    GeneralConfigFrame* frame = showIniFileConfigDialog(nullptr);
    EXPECT_TRUE(log.contains("MainFrame::OnIniFileConfig()" + DirHelper::getDir(DirHelper::DIR_CONFIG)));
    ASSERT_NE(frame->getSelector(), nullptr);
    // The selector's name is the path prefix in front of the selected name: "/devices/" and "k5"
    // lead to the row "/devices/k5/iniFile".
    EXPECT_EQ(frame->getSelector()->GetName(), "/devices/");
    EXPECT_EQ(frame->getSelector()->GetValue(), "k5");
    auto* ini = dynamic_cast<wxConfigComboBox*>(controlFor(frame, "/devices/k5/iniFile"));
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->getValue(), "quorTune-k5-1.2.3.ini");
    std::vector<wxString> names;
    for (unsigned i = 0; i < ini->GetCount(); ++i)
        names.push_back(ini->GetString(i));
    // Sorted first, because the order in which files are found in a folder is not fixed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<wxString>({"quorTune-k5-1.2.3.ini", "quorTune-orbel-2.0.ini"}));
}

TEST_F(SettingsWindowsTest, ParametersPageTurnsShownDefaultsIntoStoredValues)
{
    // These are defaults in their own group; no session has stored a parameter yet.
    SettingsDir::writeFile(0, "[defaultparams]\nBOOST=0\nCYL=4\n");
    FirmwareInfo identity;
    BoolHash flags{{"CELSIUS", true}, {"VER2", false}};
    identity.mergeOptionFlags(flags);
    GeneralConfigFrame* frame = showParametersConfigDialog(nullptr, &identity);
    EXPECT_TRUE(hasLabel(frame, "CYL"));
    EXPECT_TRUE(hasLabel(frame, "BOOST"));
    // The double slash stands where the session name would be, which is empty here. On disk the
    // same rows end up in the group "sessions/params".
    EXPECT_EQ(keysOf(frame), std::vector<wxString>({"/sessions//params/BOOST", "/sessions//params/CYL"}));
    EXPECT_EQ(frame->getControls()[1]->getValue(), "4");

    // The detected options are shown read-only and are no bound rows.
    std::vector<wxString> disabled;
    for (wxWindow* w : descendants(frame))
        if (auto* text = wxDynamicCast(w, wxTextCtrl))
            if (!text->IsEnabled())
                disabled.push_back(text->GetValue());
    // The flag that is set reads "1" and the cleared one "0". The two parameter rows stay enabled
    // and are therefore not in this list.
    EXPECT_EQ(disabled, std::vector<wxString>({"1", "0"}));
    EXPECT_TRUE(hasLabel(frame, "CELSIUS"));
    EXPECT_TRUE(hasLabel(frame, kRestartNote));

    // Row 0 is BOOST, changed from 0 to 1. CYL is not touched, yet its shown default 4 is stored
    // as well.
    frame->getControls()[0]->setValue("1");
    clickSave(frame);
    EventPump::until([frame] { return isGone(frame); });
    const SettingsDir::KeysByGroup keys = SettingsDir::keysOnDisk(0);
    EXPECT_EQ(keys.at("sessions/params"), std::vector<std::string>({"BOOST", "CYL"}));
    // The detected options must not leak into the settings file.
    EXPECT_EQ(SettingsDir::fileText(0).find("CELSIUS"), std::string::npos);

    // Changes the default after the save. The reopened page must still show 4 for CYL, because a
    // stored value takes precedence over a default.
    dir.settings()->write("/defaultparams/CYL", wxString("6"));
    GeneralConfigFrame* again = showParametersConfigDialog(nullptr, &identity);
    EXPECT_EQ(again->getControls()[0]->getValue(), "1");
    EXPECT_EQ(again->getControls()[1]->getValue(), "4");
}

TEST_F(SettingsWindowsTest, ParametersPageReadsTheCurrentInputsIdentityFromTheContext)
{
    FirmwareInfo identity;
    identity.mergeOptionFlags(BoolHash{{"HIGHBOOST", true}});
    // An earlier test in the same process may have created the context already.
    if (!QuorContext::getInstance())
        QuorContext::createInstance();
    // The context gets the address of a local object, so the entry is set back to null before the
    // function ends.
    QuorContextHelper::setObject("FirmwareInfo", &identity);
    GeneralConfigFrame* frame = showParametersConfigDialog(nullptr);
    EXPECT_TRUE(hasLabel(frame, "HIGHBOOST"));
    QuorContextHelper::setObject("FirmwareInfo", nullptr);
}

TEST_F(SettingsWindowsTest, TorquePageUsesDefaultsAndASelectorChangeRebindsTheRows)
{
    // Session S has its own mass but no ratio, so one page shows both a stored value and a
    // default.
    SettingsDir::writeFile(0, "[defaultTorqueConfig]\nmass=1200\n[defaultTorqueConfig/drivetrain]\nratio=3.9\n"
                              "[sessions/S/torqueConfig]\nmass=900\n");
    GeneralConfigFrame* frame = showTorqueConfigDialog(nullptr);
    EXPECT_TRUE(hasLabel(frame, "TorqueConfig / DrivetTrain"));
    // Both groups have rows: neither says it has none.
    for (const wxString& label : labelsOf(frame))
        EXPECT_FALSE(label.StartsWith("Nothing to set here")) << label;
    EXPECT_EQ(keysOf(frame),
              std::vector<wxString>({"/sessions//torqueConfig/mass", "/sessions//torqueConfig/drivetrain/ratio"}));
    EXPECT_EQ(frame->getControls()[0]->getValue(), "1200");
    // Both rows depend on the selector and have to follow when it changes.
    EXPECT_EQ(frame->getDependentControls().size(), 2u);

    LogCapture log;
    wxComboBox* selector = frame->getSelector();
    // The sessions in the file are offered.
    ASSERT_EQ(selector->GetCount(), 1u);
    EXPECT_EQ(selector->GetString(0), "S");
    selector->SetSelection(0);
    // Setting the selection from code does not by itself count as user input, so the text event is
    // sent by hand with the selector as its source.
    wxCommandEvent changed(wxEVT_TEXT, selector->GetId());
    changed.SetEventObject(selector);
    selector->GetEventHandler()->ProcessEvent(changed);
    // The rows now carry the session name between the slashes, in place of the empty one.
    EXPECT_EQ(keysOf(frame), std::vector<wxString>({"/sessions/S/torqueConfig/mass",
                                                    "/sessions/S/torqueConfig/drivetrain/ratio"}));
    // The mass switches from the default 1200 to the session's 900. The ratio has no entry in S,
    // so 3.9 still comes from the defaults.
    EXPECT_EQ(frame->getControls()[0]->getValue(), "900");
    EXPECT_EQ(frame->getControls()[1]->getValue(), "3.9");
    // Counting exact lines shows that one event rebinds each row once.
    EXPECT_EQ(log.count("GeneralConfigFrame::OnComboBox() - entryPath = /sessions/S/torqueConfig/mass"), 1u);
    EXPECT_EQ(log.count("GeneralConfigFrame::OnComboBox() - entryPath = /sessions/S/torqueConfig/drivetrain/ratio"),
              1u);

    clickSave(frame);
    EventPump::until([frame] { return isGone(frame); });
    // Saving turns the borrowed default into an entry of the session itself.
    EXPECT_EQ(dir.settings()->read("/sessions/S/torqueConfig/drivetrain/ratio", wxString()), "3.9");
    EXPECT_EQ(SettingsDir::keysOnDisk(0).at("sessions/S/torqueConfig/drivetrain"), std::vector<std::string>({"ratio"}));
}

TEST_F(SettingsWindowsTest, TorquePageOfAnEmptySessionGroupSavesTheDefaultsThere)
{
    // No session exists, so the row belongs to the empty session name and the save must create its
    // group from the default.
    SettingsDir::writeFile(0, "[defaultTorqueConfig]\nmass=1200\n");
    GeneralConfigFrame* frame = showTorqueConfigDialog(nullptr);
    clickSave(frame);
    EventPump::until([frame] { return isGone(frame); });
    EXPECT_EQ(SettingsDir::keysOnDisk(0).at("sessions/torqueConfig"), std::vector<std::string>({"mass"}));
    GeneralConfigFrame* again = showTorqueConfigDialog(nullptr);
    dir.settings()->write("/defaultTorqueConfig/mass", wxString("1"));
    EXPECT_EQ(again->getControls()[0]->getValue(), "1200");
}

TEST_F(SettingsWindowsTest, GroupsWithoutEntriesGiveNoRowsAndAFailedSaveKeepsTheFrame)
{
    GeneralConfigFrame* frame = new GeneralConfigFrame(nullptr, wxID_ANY, "Empty", dir.settings());
    frame->addGroup("Nothing");
    // Neither the group nor the group of its defaults exists, so there is nothing to build rows
    // from. The note that appears instead names the default path.
    frame->addGroupEntries("/nothing", "/nodefault", wxString(), wxString());
    frame->endGroup();
    frame->addSaveButton(wxALIGN_RIGHT);
    EXPECT_TRUE(frame->getControls().empty());
    // The empty box says why it is empty.
    EXPECT_TRUE(hasLabel(frame, "Nothing to set here: the program settings hold no values under /nodefault."));

    // The settings file turned into a folder: saving cannot succeed.
    wxRemoveFile(getConfigFilePath(0));
    // A folder of the same name blocks the file, so writing fails whatever rights the user running
    // the test has.
    wxMkdir(getConfigFilePath(0));
    // Both recorders are set up before the click, since the error appears while the click is being
    // handled.
    ModalRecorder boxes;
    LogCapture log;
    clickSave(frame);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    // The frame stays open after the error, so entered values are not lost with it.
    EXPECT_FALSE(isGone(frame));
    EXPECT_GE(log.countContaining("GeneralConfigFrame::OnSave() cannot save the settings: Empty"), 1u);
}
