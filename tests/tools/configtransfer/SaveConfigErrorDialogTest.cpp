/*
 * Checks the save warning in its two states, offline and online: which buttons it offers, the
 * message it shows and the number its modal loop returns for each way out. The expected message is
 * looked up by name in the shipped catalogue, so the fixture loads that catalogue before a test
 * body runs. The texts and buttons are read from the live window through the lookup helpers, and
 * leftover windows are destroyed after each test so that they do not reach the next one.
 */
#include "tools/configtransfer/SaveConfigErrorDialog.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>

#include <vector>

namespace
{
// The shipped catalogue, loaded once for the process.
void loadShippedCatalogue()
{
    // The initializer of a function-local static runs on the first call, so each later fixture
    // finds the catalogue already registered and does not parse the file again.
    static bool loaded = [] {
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        auto* catalogue = new QuorMessageHashClass;
        QuorMessageHashHelper::LoadMessages(*catalogue, wxString(TestPaths::programDir()) + "/config/QuorErrorMessages.xml");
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

wxString messageText(wxWindow* dialog)
{
    // The first static text found counts as the message, so a text placed ahead of it in the
    // dialog would break the comparison. With no text at all the result is an empty string instead
    // of a front() on an empty vector.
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
        // The loop walks a copy of the list, so a window that leaves wxTopLevelWindows while being
        // destroyed cannot upset the iteration. Windows already waiting for deletion are skipped.
        for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (!wxPendingDelete.Member(w))
                w->Destroy();
        // Destroy on a top-level window defers the deletion to idle time, so events must run here
        // for it to happen before the next test.
        EventPump::forMs(20);
    }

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
    const Row rows[] = {
        {false, {"Firmware web tool", "Cancel"}, "offline_save_config_str"},
        {true, {"Firmware web tool", "Config Download", "Config Download To ...", "Cancel"}, "online_save_config_str"}};
    for (const Row& row : rows)
    {
        SaveConfigErrorDialog dialog(nullptr, wxID_ANY, "Ignored title", "1.2.3", row.online);
        EXPECT_EQ(dialog.GetTitle(), "Save Config Warning");
        // Comparing vectors checks the order as well as the labels.
        EXPECT_EQ(buttonLabels(&dialog), row.buttons);
        wxStringToStringHashMap variables;
        variables["firmware_version"] = "1.2.3";
        const wxString expected =
            SaveConfigErrorDialog::plainText(QuorMessageHashHelper::GetQuorMsg(row.messageName, &variables).getContent());
        EXPECT_EQ(messageText(&dialog), expected);
        // Had the lookup given an empty text, the dialog could match it with an equally empty one.
        // Finding the version in the expected text shows that the message exists and its variable
        // was filled in.
        EXPECT_NE(expected.Find("1.2.3"), wxNOT_FOUND) << expected;
        EXPECT_EQ(expected.Find("<"), wxNOT_FOUND) << expected;
        // The positions compared below are read after the window has been shown and laid out.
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
    // The null label stands for the close box. Its result, wxID_CANCEL, differs from the 3 that
    // the Cancel button gives.
    const std::pair<const char*, int> presses[] = {{"Firmware web tool", 0},
                                                   {"Config Download", 1},
                                                   {"Config Download To ...", 2},
                                                   {"Cancel", 3},
                                                   {nullptr, wxID_CANCEL}};
    for (const auto& press : presses)
    {
        SaveConfigErrorDialog dialog(nullptr, wxID_ANY, wxString(), "1.2.3", true);
        // ShowModal blocks, so the press is queued first and runs inside the modal loop. The
        // captured references hold because the loop ends before the dialog and the row go out of
        // scope.
        dialog.CallAfter([&dialog, &press] {
            if (press.first)
                WindowLookup::press(WindowLookup::buttonLabelled(&dialog, press.first));
            else
                dialog.Close();
        });
        EXPECT_EQ(dialog.ShowModal(), press.second) << (press.first ? press.first : "close box");
    }
}
