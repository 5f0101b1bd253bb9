/*
 * Checks how the visual panel carries edits from its embedded trigger editor into the working
 * model. Edits and reference tables are stored through the manager, which notifies the registered
 * probe; the tests read the cells back and count the refreshes. build() gives the panel its own
 * index of symbol copies, lets pending events run and zeroes the probe, so a count covers just
 * what the test does afterwards. While online, writing a reference table first needs the user's
 * consent, and what is then sent can be seen in the receiver.
 */
#include "tuning/ecusetup/TriggerSettingsPanel.h"
#include "tuning/ecusetup/TriggerSettingsVisualPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/SymbolMgr.h"
#include "foundation/events/GeneralEvent.h"

#include "TriggerSettingsFixture.h"
#include "tuning/editors/RefreshProbe.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

namespace
{
// The nine trigger settings, ignchmax and h10..h13; the panel in a shown frame over a symbol
// index of copies.
class TriggerVisualPanelTest : public TriggerSettingsFixture
{
protected:
    TriggerVisualPanelTest()
    {
        // With the seven symbols of the base fixture these two make the nine settings the panel
        // stores. The ignition count and the h entries belong to the reference table instead.
        symbols.scalar("another_trigger_tooth", 2, 37);
        symbols.scalar("tooth_wheel_twidth", 2, 38, 1, 0.1);
        symbols.scalar("ignchmax", 2, 50);
        for (int i = 0; i < 4; ++i)
            symbols.scalar(wxString::Format("h1%d", i), 2, 51 + i);
        manager.setHasConfiguration(true);
        manager.registerViewer(&probe);
        frame = new wxFrame(nullptr, wxID_ANY, "trigger visual", wxPoint(10, 10), wxSize(1000, 700));
        frame->Show();
    }
    // The panel was given a pointer to the index, so the frame and its children have to be gone,
    // pump included, before the index is emptied.
    ~TriggerVisualPanelTest() override
    {
        frame->Destroy();
        EventPump::forMs(10);
        index.clear();
    }

    // Reads through the manager in physical units, so it sees the model and not what a control
    // displays. The lookup uses the fixture's full table and therefore also works for a name left
    // out of the index.
    double value(const char* name) { return double(manager.getValue(*symbols.table().at(name), 0, 0)); }

    // The index the panel looks names up in; one name may be left out.
    TriggerSettingsVisualPanel* build(const wxString& without = wxString())
    {
        // Drops the symbols of an earlier build, so a panel still using them must be destroyed
        // before build() is called again.
        index.clear();
        for (const auto& entry : symbols.table())
            if (entry.first != without)
                index.addSymbol(new Symbol(*entry.second));
        panel = new TriggerSettingsVisualPanel(frame, &manager, &index, nullptr, nullptr);
        frame->Layout();
        panel->update();
        EventPump::forMs(20);
        // Refreshes caused by building and loading are forgotten here; test counts start from
        // zero.
        probe.updates = 0;
        return panel;
    }
    TriggerSettingsPanel* editor() const { return panel->getEditor(); }
    void post(const wxString& text, const wxString& value = wxString())
    {
        // Processed directly by the panel, then followed by a pump so that anything it queues in
        // response has run when post() returns.
        GeneralEvent event(0);
        event.setText(text);
        event.setVariant(wxVariant(value));
        panel->GetEventHandler()->ProcessEvent(event);
        EventPump::forMs(30);
    }

    RefreshProbe probe;
    SymbolMgr index;
    wxFrame* frame = nullptr;
    TriggerSettingsVisualPanel* panel = nullptr;
};
}

TEST_F(TriggerVisualPanelTest, AnEditGoesIntoTheWorkingModelWithOneRefreshAndNothingSent)
{
    ModalRecorder boxes;
    build();
    ASSERT_TRUE(editor()->isSettingsBuilt());
    EXPECT_EQ(panel->getSymbolNames().size(), 9u);
    wxComboBox* cylinders = editor()->getCylindersCombo();
    // Index 5 is six cylinders, and the model stores the index, not the count. Setting it from
    // code sends no event, so one is made below.
    cylinders->SetSelection(5);
    wxCommandEvent chosen(wxEVT_COMBOBOX, cylinders->GetId());
    chosen.SetEventObject(cylinders);
    cylinders->GetEventHandler()->ProcessEvent(chosen);
    // Waits for the first refresh, then a little longer, so that a second one would be caught.
    // Several cells change with this edit, yet just one refresh may follow.
    ASSERT_TRUE(EventPump::until([&] { return probe.updates > 0; }, 2000));
    EventPump::forMs(50);
    EXPECT_EQ(probe.updates, 1);
    EXPECT_EQ(value("nCylinders"), 5.0);
    EXPECT_EQ(value("tooth_wheel"), 58.0);
    EXPECT_EQ(value("trigger_tooth"), 10.0);
    EXPECT_EQ(value("ign_tdcdelay"), 10.0);
    // Six cylinders on 60 teeth: 20 teeth apart, each 6 degrees wide.
    EXPECT_EQ(value("another_trigger_tooth"), 20.0);
    EXPECT_NEAR(value("tooth_wheel_twidth"), 6.0, 1e-9);
    EXPECT_TRUE(receiver.taken.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TriggerVisualPanelTest, TheCalculatedFieldsStoreTheirLeadingNumberAndAnEmptyListIsSkipped)
{
    build();
    set("nCylinders", 2);
    // Both fields are changed without an event, and storeValues() is called directly. The width
    // keeps its number and loses the degree sign; the empty tooth field is stored as 0.
    editor()->getToothWidthText()->ChangeValue(wxString::FromUTF8("10.0 °"));
    editor()->getNextToothText()->ChangeValue("");
    // A stored value outside the list shows no entry; that is no value of the user's.
    editor()->getTriggerTypeCombo()->SetSelection(wxNOT_FOUND);
    set("primary_trig1", 1);
    // The model was set to 2 after the panel had loaded 3, so the final check would notice either
    // the old value or a not-found index being written.
    editor()->getCylindersCombo()->SetSelection(wxNOT_FOUND);
    panel->storeValues();
    EXPECT_NEAR(value("tooth_wheel_twidth"), 10.0, 1e-9);
    EXPECT_EQ(value("another_trigger_tooth"), 0.0);
    EXPECT_EQ(value("nCylinders"), 2.0);
    EXPECT_EQ(value("primary_trig1"), 1.0);
    EXPECT_EQ(value("tooth_wheel"), 58.0);
}

TEST_F(TriggerVisualPanelTest, TheReferenceTableWritesTheIgnitionCountAndEntries)
{
    struct Row
    {
        const char* text;
        const char* without;
        double count;
        std::vector<double> entries;
        int refreshes;
    };
    // The stored count is the number of parsed entries less one: four give 3, and "3, x, 7" gives
    // 3 and 7 with count 1. Text without a number changes nothing and causes no refresh. In the
    // rows, -1 stands for a cell that must keep its old value.
    const Row rows[] = {{"0, 15, 30, 45", "", 3, {0, 15, 30, 45}, 1},
                        {"3, x, 7", "", 1, {3, 7}, 1},
                        {"", "", -1, {}, 0},
                        {"a, bc", "", -1, {}, 0},
                        {"0, 15", "ignchmax", -1, {}, 1},
                        // A missing entry is passed over, the next still written.
                        {"4, 5, 6", "h11", 2, {4, -1, 6}, 1}};
    for (const Row& row : rows)
    {
        // 99 appears in none of the tables, so a cell that was not written can be told from one
        // that was.
        for (const char* name : {"ignchmax", "h10", "h11", "h12", "h13"})
            set(name, 99);
        build(row.without);
        post(TriggerSettingsPanel::kRefToothTable, row.text);
        EXPECT_EQ(probe.updates, row.refreshes) << row.text;
        EXPECT_EQ(value("ignchmax"), row.count < 0 ? 99 : row.count) << row.text;
        for (size_t i = 0; i < 4; ++i)
        {
            const double expected = i < row.entries.size() && row.entries[i] >= 0 ? row.entries[i] : 99;
            EXPECT_EQ(value(wxString::Format("h1%d", int(i)).c_str()), expected) << row.text << " h1" << i;
        }
        // The next row's build() empties the index, so this panel has to be gone by then.
        panel->Destroy();
        EventPump::forMs(10);
    }
    // Blanks around a number and an explicit plus sign are accepted and negative numbers are kept.
    // Empty items and items with trailing letters, such as "4x", are dropped whole.
    EXPECT_EQ(TriggerSettingsVisualPanel::parseReferenceTable(" 1 ,,2,+3, 4x, -5"), (std::vector<long>{1, 2, 3, -5}));
}

TEST_F(TriggerVisualPanelTest, OnlineTheReferenceTableIsWrittenOnlyWhenTheUserAgrees)
{
    build();
    // Going online after build() means that loading the panel is over before writes begin to need
    // an answer.
    manager.setConnected(true);
    manager.setOnline(true);
    {
        // The recorder answers No within this block only, so the one answering Yes takes over
        // afterwards. The question has to name both the table and ignchmax, and a refusal leaves
        // model and ECU untouched.
        ModalRecorder no(wxID_NO);
        post(TriggerSettingsPanel::kRefToothTable, "0, 15");
        ASSERT_EQ(no.shown.size(), 1u);
        EXPECT_NE(no.shown[0].message.Find("0, 15"), wxNOT_FOUND) << no.shown[0].message;
        EXPECT_NE(no.shown[0].message.Find("ignchmax"), wxNOT_FOUND) << no.shown[0].message;
        EXPECT_TRUE(receiver.taken.empty());
        EXPECT_EQ(probe.updates, 0);
    }
    ModalRecorder yes(wxID_YES);
    post(TriggerSettingsPanel::kRefToothTable, "0, 15");
    EXPECT_EQ(value("ignchmax"), 1.0);
    EXPECT_EQ(value("h11"), 15.0);
    // ignchmax 1 and h11 15 differ from what the ECU holds; h10 0 does not.
    EXPECT_EQ(receiver.taken.size(), 2u);
    EXPECT_EQ(probe.updates, 1);
    manager.setOnline(false);
}

TEST_F(TriggerVisualPanelTest, ValidationMarksFollowTheMessages)
{
    build();
    const wxColour marked(205, 109, 13);
    wxStaticBitmap* teeth = editor()->getStatusIcon("tooth_wheel");
    wxStaticBitmap* tdc = editor()->getStatusIcon("ign_tdcdelay");
    ASSERT_NE(teeth, nullptr);
    ASSERT_NE(tdc, nullptr);

    // Breaks become line ends, trailing ones are cut, and the doubled blank inside the bold text
    // shrinks to one.
    wxStringToStringHashMap results;
    results["tooth_wheel"] = "Error: teeth<br><b>two  words</b><br><br><br>";
    results["ign_tdcdelay"] = "Warning: late";
    panel->onValidate(results);
    EXPECT_EQ(teeth->GetToolTipText(), "Error: teeth\ntwo words");
    EXPECT_TRUE(teeth->GetBitmap().IsOk());
    EXPECT_EQ(editor()->getLabel("tooth_wheel")->GetBackgroundColour(), marked);
    // Bitmaps share their data when copied, so this copy lets the later check tell an untouched
    // picture from a newly set one.
    const wxBitmap warning = tdc->GetBitmap();
    ASSERT_TRUE(warning.IsOk());

    // A message of neither kind marks and tells, and leaves the picture as it was.
    results.clear();
    // The leading blank keeps the text from being recognised as an error. The row for the teeth is
    // missing from this set, so its earlier icon must go.
    results["ign_tdcdelay"] = " Error: with a blank first";
    panel->onValidate(results);
    EXPECT_EQ(tdc->GetToolTipText(), " Error: with a blank first");
    EXPECT_TRUE(tdc->GetBitmap().IsSameAs(warning));
    EXPECT_EQ(editor()->getLabel("ign_tdcdelay")->GetBackgroundColour(), marked);
    EXPECT_FALSE(teeth->GetBitmap().IsOk());

    results.clear();
    // A name without a row here is ignored, but the call still clears the marks left by the
    // previous set.
    results["somethingElse"] = "Error: not shown here";
    panel->onValidate(results);
    for (const char* name : {"nCylinders", "primary_trig1", "primary_trig_miss", "primary_trigger_sel",
                             "ign_tdcdelay", "tooth_wheel", "trigger_tooth"})
    {
        EXPECT_NE(editor()->getLabel(name)->GetBackgroundColour(), marked) << name;
        EXPECT_FALSE(editor()->getStatusIcon(name)->GetBitmap().IsOk()) << name;
    }
}

TEST_F(TriggerVisualPanelTest, OtherNotificationsArePassedOnAndCloseClosesTheFrame)
{
    build();
    GeneralEvent other(0);
    other.setText("SOMETHING_ELSE");
    // False means that the panel did not consume the event, so it remains available to other
    // handlers.
    EXPECT_FALSE(panel->GetEventHandler()->ProcessEvent(other));
    EventPump::forMs(20);
    EXPECT_EQ(probe.updates, 0);

    wxFrame* closing = frame;
    bool closed = false;
    // The veto keeps the frame alive for the destructor, which uses Destroy(). That sends no close
    // event, so this handler is not run after its captured local has gone.
    closing->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closed = true;
        event.Veto();
    });
    panel->Close();
    EXPECT_TRUE(closed);
}
