/*
 * Drives the settings dialogs and frames as real windows and reads back their labels, rows, sizes
 * and return codes. The tests share one message catalogue per process, while each gets its own
 * settings folder object and has leftover windows destroyed at its end. Event pumping stands
 * between an action and a check wherever layout or deferred deletion has to happen first.
 */
#include "configtransfer/SaveConfigErrorDialog.h"
#include "settings/ConfigEditPanel.h"
#include "settings/SessionSelectFrame.h"
#include "settings/SessionSelectPanel.h"
#include "settings/TorqueConfigFrame.h"

#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorMessageHashClass.h"
#include "common/QuorMessageHashHelper.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include <vector>

namespace
{
// The shipped catalogue, loaded once for the process.
void loadShippedCatalogue()
{
    // The initialiser of a static local runs once, on the first call, so later fixtures reuse the
    // catalogue already registered. The context has to exist before setObject is called.
    static bool loaded = [] {
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        auto* catalogue = new QuorMessageHashClass;
        QuorMessageHashHelper::LoadMessages(*catalogue, wxString(TB_PROGRAM_DIR) + "/config/QuorErrorMessages.xml");
        QuorContextHelper::setObject("QuorMessageHashClass", catalogue);
        return true;
    }();
    (void)loaded;
}

std::vector<wxString> buttonLabels(wxWindow* dialog)
{
    std::vector<wxButton*> buttons;
    WindowLookup::collect(dialog, buttons);
    std::vector<wxString> labels;
    for (wxButton* b : buttons)
        labels.push_back(b->GetLabel());
    return labels;
}

// Returns the label of the first static text found in the dialog, or an empty string if there is
// none. A static text placed ahead of the message would therefore be returned instead.
wxString messageText(wxWindow* dialog)
{
    std::vector<wxStaticText*> texts;
    WindowLookup::collect(dialog, texts);
    return texts.empty() ? wxString() : texts.front()->GetLabel();
}

class SettingsDialogsTest : public ::testing::Test
{
protected:
    SettingsDialogsTest() { loadShippedCatalogue(); }
    ~SettingsDialogsTest() override
    {
        // The list is copied first because destroying a window can change wxTopLevelWindows during
        // the loop. Windows already in wxPendingDelete are skipped, so none is destroyed twice.
        for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (!wxPendingDelete.Member(w))
                w->Destroy();
        // Destroy only queues a top-level window for deletion; running the event loop lets the
        // deletion take place before the next test.
        EventPump::forMs(20);
    }
    static std::vector<wxString> rowNames(ConfigEditPanel* panel)
    {
        std::vector<wxString> out;
        for (size_t row = 0; row < panel->getRowCount(); ++row)
            out.push_back(panel->getName(row));
        return out;
    }

    // As a member it is destroyed after the fixture's destructor body, so it outlives the windows
    // torn down there.
    SettingsDir dir;
};
}

TEST_F(SettingsDialogsTest, TheSaveConfigWarningOffersTheWaysOutOfItsState)
{
    struct Row
    {
        bool online;
        std::vector<wxString> buttons;
        const char* messageName;
    };
    // Being online adds the two download buttons between the web tool and Cancel, and selects
    // another message.
    const Row rows[] = {
        {false, {"Firmware web tool", "Cancel"}, "offline_save_config_str"},
        {true, {"Firmware web tool", "Config Download", "Config Download To ...", "Cancel"}, "online_save_config_str"}};
    for (const Row& row : rows)
    {
        SaveConfigErrorDialog dialog(nullptr, wxID_ANY, "Ignored title", "1.2.3", row.online);
        EXPECT_EQ(dialog.GetTitle(), "Save Config Warning");
        EXPECT_EQ(buttonLabels(&dialog), row.buttons);
        // The expected text is built through the same catalogue and the same plainText call as the
        // dialog's message. Two empty strings would also be equal, so the search for "1.2.3"
        // proves that a message was found and its variable filled in; the search for "<" proves
        // that the tags were removed.
        wxStringToStringHashMap variables;
        variables["firmware_version"] = "1.2.3";
        const wxString expected =
            SaveConfigErrorDialog::plainText(QuorMessageHashHelper::GetQuorMsg(row.messageName, &variables).getContent());
        EXPECT_EQ(messageText(&dialog), expected);
        EXPECT_NE(expected.Find("1.2.3"), wxNOT_FOUND) << expected;
        EXPECT_EQ(expected.Find("<"), wxNOT_FOUND) << expected;
        // Button positions are compared only after the dialog has been shown and its layout has
        // had time to run.
        dialog.Show();
        EventPump::forMs(20);
        // Cancel at the right end, every other button left of it.
        wxButton* cancel = WindowLookup::buttonLabelled(&dialog, "Cancel");
        for (const wxString& label : row.buttons)
            if (label != "Cancel")
            {
                EXPECT_LT(WindowLookup::buttonLabelled(&dialog, label)->GetPosition().x, cancel->GetPosition().x);
            }
        dialog.Hide();
    }
}

TEST_F(SettingsDialogsTest, EachButtonEndsTheWarningWithItsIdAndTheCloseBoxCancels)
{
    // The four buttons return 0 to 3 in their order from left to right. The null label stands for
    // the close box, which returns wxID_CANCEL and not the 3 of the Cancel button.
    const std::pair<const char*, int> presses[] = {{"Firmware web tool", 0},
                                                   {"Config Download", 1},
                                                   {"Config Download To ...", 2},
                                                   {"Cancel", 3},
                                                   {nullptr, wxID_CANCEL}};
    for (const auto& press : presses)
    {
        SaveConfigErrorDialog dialog(nullptr, wxID_ANY, wxString(), "1.2.3", true);
        // ShowModal blocks, so the press is queued beforehand and runs inside the modal loop. The
        // captured references stay valid because ShowModal returns before the dialog and the row
        // go out of scope.
        dialog.CallAfter([&dialog, &press] {
            if (press.first)
                WindowLookup::press(WindowLookup::buttonLabelled(&dialog, press.first));
            else
                dialog.Close();
        });
        EXPECT_EQ(dialog.ShowModal(), press.second) << (press.first ? press.first : "close box");
    }
}

TEST_F(SettingsDialogsTest, TheTorqueFrameShowsTheEntriesOfItsGroupsAndKeepsItsSize)
{
    struct Row
    {
        std::string file;
        std::vector<wxString> torque;
        std::vector<wxString> drivetrain;
    };
    // In the first row a and b lie directly in the group and c in its drivetrain subgroup, so each
    // panel gets its own part. In the second row the group is missing and both panels stay empty,
    // although the P1 session written below has a torqueConfig with an entry.
    const Row rows[] = {
        {"[defaultTorqueConfig]\na=1\nb=2\n[defaultTorqueConfig/drivetrain]\nc=3\n", {"a", "b"}, {"c"}},
        {"[other]\nx=1\n", {}, {}},
    };
    for (const Row& row : rows)
    {
        // A fresh file object reads what is written now.
        SettingsDir::writeFile(0, row.file + "[sessions/P1/torqueConfig]\na=5\n[sessions/P2]\nk=1\n");
        // This must follow the write and precede the frame: the old file objects go first, then
        // new ones are registered that see this row's text.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        auto* frame = new TorqueConfigFrame(nullptr, wxID_ANY, "Torque", SettingsDir::settings());
        EXPECT_FALSE(frame->IsShown());
        EXPECT_EQ(rowNames(frame->getTorquePanel()), row.torque);
        EXPECT_EQ(rowNames(frame->getDrivetrainPanel()), row.drivetrain);
        // The projects to choose from are the groups below "/sessions".
        EXPECT_EQ(frame->getSessionPanel()->getCombo()->GetCount(), 2u);
        // The size at creation serves as the lower limit. A request for 40 by 30 must not make the
        // frame smaller than that in either direction.
        const wxSize first = frame->GetSize();
        frame->Show();
        frame->SetSize(wxSize(40, 30));
        EventPump::forMs(20);
        EXPECT_GE(frame->GetSize().x, first.x);
        EXPECT_GE(frame->GetSize().y, first.y);
        // The frame is destroyed and the loop run within each pass, so that it can go before the
        // next pass replaces the config files.
        frame->Destroy();
        EventPump::forMs(20);
    }
}

TEST_F(SettingsDialogsTest, TheProjectChooserFrameIsMadeHiddenAndIgnoresAChoice)
{
    auto* sessions = new SessionSelectFrame(nullptr, wxID_ANY, "Project");
    EXPECT_FALSE(sessions->IsShown());
    wxComboBox* combo = sessions->getSessionPanel()->getCombo();
    combo->Append("P1");
    combo->SetStringSelection("P1");
    const wxString title = sessions->GetTitle();
    // SetStringSelection sends no event, so the choice is announced by hand. With a real entry
    // selected, an unchanged title and a still hidden frame show that the choice had no effect on
    // the frame.
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
    chosen.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(sessions->GetTitle(), title);
    EXPECT_FALSE(sessions->IsShown());
    delete sessions;
}
