/*
 * Checks the dialog in two ways: the first test reads its title, flags and sizer without showing
 * it, the second runs it modally and drives it from inside its own event loop. No mouse input is
 * involved; button events are handed to the buttons and travel up to the dialog as a click would.
 */
#include "viewers/rtdatastat/ExpressionEditDialog.h"

#include "viewers/rtdatastat/ExpressionPanel.h"

#include "support/SettingsDir.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <gtest/gtest.h>

TEST(ExpressionEditDialog, HoldsThePanelAboveOkAndCancel)
{
    SettingsDir settings;
    ExpressionEditDialog dialog;
    EXPECT_EQ(dialog.GetTitle(), "Edit expressions and filters");
    EXPECT_EQ(dialog.GetParent(), nullptr);
    for (long flag : {wxCAPTION, wxSYSTEM_MENU, wxCLOSE_BOX, wxRESIZE_BORDER})
        EXPECT_TRUE(dialog.HasFlag(flag)) << flag;

    ExpressionPanel* panel = dialog.getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), &dialog);
    EXPECT_EQ(panel->GetName(), "panel");
    wxSizer* sizer = dialog.GetSizer();
    ASSERT_NE(sizer, nullptr);
    ASSERT_EQ(sizer->GetItemCount(), 2u);
    // The cast picks the index overload; a plain 0 could also stand for a null window or sizer
    // pointer.
    const wxSizerItem* panelItem = sizer->GetItem(static_cast<size_t>(0));
    EXPECT_EQ(panelItem->GetWindow(), panel);
    EXPECT_EQ(panelItem->GetBorder(), 5);
    EXPECT_EQ(panelItem->GetFlag() & (wxALL | wxEXPAND), wxALL | wxEXPAND);
    EXPECT_EQ(panelItem->GetProportion(), 1);
    EXPECT_NE(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK)), nullptr);
    EXPECT_NE(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL)), nullptr);
}

// Shown modally: a click of the panel goes past the dialog without closing it, OK closes it.
TEST(ExpressionEditDialog, OnlyOkOrCancelEndIt)
{
    SettingsDir settings;
    for (const int answer : {wxID_OK, wxID_CANCEL})
    {
        ExpressionEditDialog dialog;
        int clicksSeen = 0;
        dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
            if (event.GetId() == ID_EXPRESSION_VALIDATE)
                ++clicksSeen;
            // Without Skip() the processing would end here, and the dialog's own reaction to OK
            // and Cancel would not run.
            event.Skip();
        });
        bool stillShownAfterValidate = false;
        // Ends a dialog that would otherwise wait for nobody.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(wxID_ABORT); });
        guard.StartOnce(10000);
        // Queued now and run once ShowModal() handles pending events, because ShowModal() does not
        // return before the dialog ends. A failed ASSERT leaves just this lambda; the guard then
        // ends the dialog with wxID_ABORT, which differs from answer and fails the test.
        dialog.CallAfter([&] {
            auto* validate = dynamic_cast<wxButton*>(dialog.FindWindow(ID_EXPRESSION_VALIDATE));
            ASSERT_NE(validate, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, validate->GetId());
            click.SetEventObject(validate);
            validate->ProcessWindowEvent(click);
            stillShownAfterValidate = dialog.IsModal();
            auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(answer));
            ASSERT_NE(button, nullptr);
            wxCommandEvent end(wxEVT_BUTTON, answer);
            end.SetEventObject(button);
            button->ProcessWindowEvent(end);
        });
        EXPECT_EQ(dialog.ShowModal(), answer);
        guard.Stop();
        EXPECT_TRUE(stillShownAfterValidate);
        // The closing click passes the same handler under another id, so the count stays at 1.
        EXPECT_EQ(clicksSeen, 1);
    }
}
