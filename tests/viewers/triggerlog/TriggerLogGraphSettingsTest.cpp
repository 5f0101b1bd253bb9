// The colour settings dialog of the trigger-log graph on a real window: its rows, and what
// each closing button leaves in the settings.
#include "viewers/triggerlog/TriggerLogGraphColors.h"
#include "viewers/triggerlog/TriggerLogGraphSettings.h"

#include "support/EventPump.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/colordlg.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

namespace
{
// Cancels the colour dialog and remembers the colour it started with; lets the settings
// dialog itself show. (The toolkit's dialog cannot be handed a colour without showing it.)
class ColourAnswer : public wxModalDialogHook
{
public:
    ColourAnswer() { Register(); }
    ~ColourAnswer() override { Unregister(); }
    wxColour started;
    int asked = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        // Both kinds of dialog come through here. wxID_NONE lets ShowModal go on as usual; another
        // value becomes its result and the dialog does not appear, so the cast decides which
        // dialog gets the prepared answer.
        auto* colours = dynamic_cast<wxColourDialog*>(dialog);
        if (!colours)
            return wxID_NONE;
        ++asked;
        // The caller fills in the colour data before ShowModal, so the start colour can be read
        // although no dialog is shown.
        started = colours->GetColourData().GetColour();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Keeps the static texts that end in " color", in the order they were collected, so comparing the
// result checks the order of the rows as well as their names.
std::vector<wxString> rowLabels(wxWindow* dialog)
{
    std::vector<wxStaticText*> texts;
    WindowLookup::collect(dialog, texts);
    std::vector<wxString> labels;
    for (wxStaticText* t : texts)
        if (t->GetLabel().EndsWith(" color"))
            labels.push_back(t->GetLabel());
    return labels;
}
} // namespace

// The settings are static members of TriggerLogGraphColors and outlive a test, so the defaults are
// set both before and after each one.
class TriggerLogGraphSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TriggerLogGraphColors::setDefaults();
        parent = new wxFrame(nullptr, wxID_ANY, "Triggers");
        parent->Show();
    }
    void TearDown() override
    {
        // A top-level window is deleted later, from the event loop; the short pump lets the frame
        // go before the next test makes its own.
        parent->Destroy();
        EventPump::forMs(20);
        TriggerLogGraphColors::setDefaults();
    }

    // Shows the dialog modally, does the steps inside its loop, and returns how it ended; a
    // dialog that stays open is ended after a few seconds and fails the test.
    int runModal(TriggerLogGraphSettings& dialog, const std::function<void()>& steps)
    {
        // ShowModal blocks, so the steps are queued first and run from the loop it starts.
        dialog.CallAfter(steps);
        wxTimer guard;
        // EndModal is valid only while the modal loop runs, hence the check. The timer is local
        // and ends with this function, so it cannot reach a later dialog.
        guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            if (dialog.IsModal())
                dialog.EndModal(wxID_ABORT);
        });
        guard.StartOnce(5000);
        const int result = dialog.ShowModal();
        EXPECT_NE(result, wxID_ABORT) << "the dialog did not close";
        return result;
    }
    static void press(wxWindow* dialog, const wxString& label)
    {
        wxButton* button = WindowLookup::buttonLabelled(dialog, label);
        // A failed assertion leaves just this helper; the caller's next steps still run, and a
        // dialog left open that way is ended by the guard in runModal.
        ASSERT_NE(button, nullptr) << label;
        WindowLookup::press(button);
    }

    wxFrame* parent = nullptr;
};

TEST_F(TriggerLogGraphSettingsTest, TheDefaultsGiveFifteenEventRowsAndAnEmptyListOnlyTheFixedOnes)
{
    // Event types start at 1 and rows at 0: type 5 is row 4, where the loop below looks for the
    // -7.
    TriggerLogGraphColors::eventOffsets[5] = -7;
    {
        TriggerLogGraphSettings dialog(parent);
        EXPECT_EQ(dialog.GetTitle(), "Triggerlog Graph - Color settings");
        // Built at 440 x 500, it grows where the screen has room for more of its rows.
        EXPECT_GE(dialog.GetSize().x, 440);
        EXPECT_GE(dialog.GetSize().y, 500);
        const std::vector<wxString> expected = {
            "Background color", "Scope color", "Text color", "Primary trigger color", "Secondary trigger color",
            "Camshaft exhaust color", "Trigger Nr.4 color", "Trigger Nr.5 color", "Road speed color",
            "Road speed2 color", "Spark Event color", "Trigger Nr.9 color", "Trigger Nr.10 color",
            "Trigger Nr.11 color", "Trigger Nr.12 color", "Trigger Nr.13 color", "Trigger Nr.14 color",
            "Trigger Nr.15 color"};
        EXPECT_EQ(rowLabels(&dialog), expected);
        ASSERT_EQ(dialog.offsetSpins().size(), 15u);
        for (size_t i = 0; i < 15; ++i)
        {
            wxSpinCtrl* spin = dialog.offsetSpins()[i];
            EXPECT_EQ(spin->GetMin(), -100);
            EXPECT_EQ(spin->GetMax(), 100);
            EXPECT_EQ(spin->GetValue(), i == 4 ? -7 : 0) << i;
            EXPECT_EQ(dialog.eventSwatches()[i]->GetBackgroundColour(),
                      TriggerLogGraphColors::eventColors[static_cast<int>(i) + 1])
                << i;
        }
        EXPECT_EQ(dialog.offsetSpins()[4]->GetTextValue(), "-7");
        EXPECT_EQ(dialog.backgroundSwatch()->GetBackgroundColour(), wxColour(231, 218, 190));
    }
    // The event rows are built from this list in the constructor, so it has to be emptied before
    // the second dialog is made.
    TriggerLogGraphColors::eventIds.clear();
    TriggerLogGraphSettings empty(parent);
    EXPECT_EQ(rowLabels(&empty), (std::vector<wxString>{"Background color", "Scope color", "Text color"}));
    EXPECT_TRUE(empty.offsetSpins().empty());
}

TEST_F(TriggerLogGraphSettingsTest, OnlyTheClosingButtonsThatApplyChangeTheSettings)
{
    const wxColour chosen(10, 200, 30);
    // stored says whether the edits made below in row 1, which is type 2, are expected in the
    // settings afterwards.
    struct Case
    {
        const char* what;
        const char* closing;
        bool defaultsFirst;
        bool stored;
    } cases[] = {
        {"cancel", "Cancel", false, false},
        {"apply", "Apply && close", false, true},
        {"save", "Save && close", false, true},
        {"defaults then cancel", "Cancel", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TriggerLogGraphColors::setDefaults();
        // A store away from the defaults, to see what "Default values" does to it.
        TriggerLogGraphColors::backgroundColor = wxColour(1, 2, 3);
        TriggerLogGraphColors::eventOffsets[2] = 40;
        // Nothing above changed this colour after setDefaults, so it is the default one and holds
        // with or without the "Default values" press.
        const wxColour secondary = TriggerLogGraphColors::eventColors[2];
        ColourAnswer colours;
        TriggerLogGraphSettings dialog(parent);
        const int result = runModal(dialog, [&] {
            if (c.defaultsFirst)
                press(&dialog, "Default values");
            // A cancelled colour choice leaves the swatch; then the swatch as a chosen colour leaves it.
            WindowLookup::press(static_cast<wxButton*>(wxWindow::FindWindowById(dialog.eventButtonIds()[1], &dialog)));
            EXPECT_EQ(dialog.eventSwatches()[1]->GetBackgroundColour(), secondary);
            // Stands for an accepted colour choice, which the hook cannot give; the swatch's
            // background is what the closing button stores.
            dialog.eventSwatches()[1]->SetBackgroundColour(chosen);
            dialog.offsetSpins()[1]->SetValue(-25);
            press(&dialog, c.closing);
        });
        EXPECT_EQ(colours.asked, 1);
        EXPECT_EQ(colours.started, secondary);
        if (c.stored)
        {
            EXPECT_EQ(result, wxString(c.closing) == "Save && close" ? TriggerLogGraphSettings::ID_SAVE_CLOSE_BUTTON
                                                                      : TriggerLogGraphSettings::ID_APPLY_CLOSE_BUTTON);
            EXPECT_EQ(TriggerLogGraphColors::eventColors[2], chosen);
            EXPECT_EQ(TriggerLogGraphColors::eventOffsets[2], -25.0);
            EXPECT_EQ(TriggerLogGraphColors::backgroundColor, wxColour(1, 2, 3));
        }
        else
        {
            EXPECT_EQ(result, TriggerLogGraphSettings::ID_CANCEL_BUTTON);
            EXPECT_EQ(TriggerLogGraphColors::eventColors[2], secondary);
            // "Default values" writes to the settings at once and Cancel does not take that back:
            // the 40 has become 0. Without that press the 40 stays. The -25 typed in the row is
            // dropped either way.
            EXPECT_EQ(TriggerLogGraphColors::eventOffsets[2], c.defaultsFirst ? 0.0 : 40.0);
            EXPECT_EQ(TriggerLogGraphColors::backgroundColor,
                      c.defaultsFirst ? wxColour(231, 218, 190) : wxColour(1, 2, 3));
        }
    }
}

TEST_F(TriggerLogGraphSettingsTest, RowsApplyToTheirOwnTypesWhenTheListChangesUnderTheDialog)
{
    // Rows 0 and 1 stand for types 1 and 3. The 12 from row 1 has to land in type 3; worked out as
    // index plus one it would go to type 2, which the last check catches.
    TriggerLogGraphColors::eventIds = {1, 3};
    TriggerLogGraphSettings dialog(parent);
    ASSERT_EQ(dialog.rowTypes(), (std::vector<int>{1, 3}));
    dialog.offsetSpins()[1]->SetValue(12);
    // With the list empty, applying has to use the types the dialog took when it was built.
    TriggerLogGraphColors::eventIds.clear();
    const int result = runModal(dialog, [&] { press(&dialog, "Apply && close"); });
    EXPECT_EQ(result, TriggerLogGraphSettings::ID_APPLY_CLOSE_BUTTON);
    EXPECT_EQ(TriggerLogGraphColors::eventOffsets[3], 12.0);
    EXPECT_EQ(TriggerLogGraphColors::eventOffsets[2], 0.0);
}

// Built at 440 x 500, which shows about half of its rows, it opens larger (mended: a fixed
// size hid the lower rows on every screen), as far as the screen lets it.
TEST_F(TriggerLogGraphSettingsTest, OpensLargerThanItsBuiltSizeToShowEveryRowTheScreenHasRoomFor)
{
    TriggerLogGraphSettings dialog(parent);
    dialog.Show();
    EventPump::forMs(300);
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect r = dialog.GetScreenRect();
    EXPECT_TRUE(area.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    wxWindow* rows = nullptr;
    for (wxWindow* child : dialog.GetChildren())
        if (dynamic_cast<wxScrolledWindow*>(child) != nullptr)
            rows = child;
    ASSERT_NE(rows, nullptr);
    // Height of the rows out of view: rows needing 700 in an area 640 high leave 60. Zero or less
    // means that all of them fit.
    const int hidden = rows->GetSizer()->GetMinSize().y - rows->GetClientSize().y;
    // A dialog as tall as the usable screen may still have rows to scroll to, so a full view is
    // demanded only below that height.
    if (r.height < area.height)
    {
        EXPECT_LE(hidden, 1) << "rows out of view while the screen has room";
    }
    EXPECT_GT(r.height, 500);
    dialog.Hide();
}
