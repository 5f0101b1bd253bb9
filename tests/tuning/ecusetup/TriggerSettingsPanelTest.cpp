/*
 * Drives the trigger settings panel with synthetic user events and reads the outcome from its
 * controls, its gear and the events it posts. The base fixture stores the wheel values, the
 * constructor here declares the configuration present and shows a frame, and a test adds further
 * values before it calls build(). The helpers enter(), choose() and slide() process their events
 * synchronously, so control and gear state can be checked at once. Notifications to a listener are
 * queued, so those checks need the event pump first. Modal boxes go to a recorder, which lets a
 * test demand that none was shown.
 */
#include "tuning/ecusetup/TriggerGearPanel.h"
#include "tuning/ecusetup/TriggerSettingsPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/events/GeneralEvent.h"

#include "TriggerSettingsFixture.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// What a host hears from the panel.
class Listener : public wxEvtHandler
{
public:
    // The handler does not skip the event, so recording it also ends its handling. Text and
    // variant are kept by value because the event object is gone once it has been delivered.
    Listener() { Bind(wxEVT_GENERAL, [this](GeneralEvent& e) { heard.push_back({e.getText(), e.getVariant()}); }); }
    struct Heard
    {
        wxString text;
        wxVariant value;
    };
    std::vector<Heard> heard;
};

// The panel on a shown frame.
class TriggerSettingsPanelTest : public TriggerSettingsFixture
{
protected:
    TriggerSettingsPanelTest()
    {
        // Set after the base constructor has stored the wheel values and before a test builds its
        // panel; a panel built while this is false shows just the no-config note.
        manager.setHasConfiguration(true);
        frame = new wxFrame(nullptr, wxID_ANY, "trigger", wxPoint(10, 10), wxSize(900, 600));
        frame->Show();
    }
    // Destroying a top-level window only schedules its deletion. Pumping events here lets the
    // frame and its panel go while the manager and symbols of the base class still exist.
    ~TriggerSettingsPanelTest() override
    {
        frame->Destroy();
        EventPump::forMs(10);
    }

    // Registers a one-byte symbol on page 2 and stores its value in physical units, so 6.1 at
    // scale 0.1 becomes raw 61. Call it before build(), because the panel is handed the symbol
    // table there.
    Symbol& optional(const char* name, int offset, double scale, double value)
    {
        Symbol& s = symbols.scalar(name, 2, offset, 1, scale);
        set(name, value);
        return s;
    }
    // A null data argument means the fixture's manager, not a panel without one. A test that needs
    // a panel with no manager has to construct it directly.
    TriggerSettingsPanel* build(wxEvtHandler* listener = nullptr, STDataMgrBase* data = nullptr)
    {
        panel = new TriggerSettingsPanel(frame, data ? data : &manager, symbols.table(), listener);
        frame->Layout();
        return panel;
    }
    // A user's Enter in the field.
    static void enter(wxTextCtrl* field, const wxString& text)
    {
        // Setting the text does not produce an Enter, so that event is made by hand. ProcessEvent
        // returns after the handlers have run, which is why callers can check results on the next
        // line.
        field->SetValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
    }
    static void choose(wxComboBox* combo, const wxString& item)
    {
        // The match is case-sensitive, and an item that is not in the list would clear the
        // selection. Selecting from code sends no event, hence the one built below.
        combo->SetSelection(combo->FindString(item, true));
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    static void slide(wxSlider* slider, int value)
    {
        // Moving the slider from code raises no scroll event, so a thumb-track event carrying the
        // same value follows.
        slider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }

    // As a member it is in place before a panel is built, so boxes raised during construction are
    // recorded too.
    ModalRecorder boxes;
    wxFrame* frame;
    TriggerSettingsPanel* panel = nullptr;
};

// Gives an empty string for a window that is not a static text, so a caller can run it over mixed
// children without checking their types first.
wxString textOf(wxWindow* window)
{
    auto* label = dynamic_cast<wxStaticText*>(window);
    return label ? label->GetLabel() : wxString();
}
}

// Each row takes away one precondition: the manager, the filled image, or one of two symbols.
// Whichever is absent, the panel must build no settings, return null for its controls, show the
// note and raise no box.
TEST_F(TriggerSettingsPanelTest, WithoutTheSettingsOnlyTheNoConfigNoteShows)
{
    struct Row
    {
        const char* why;
        bool noManager;
        bool noImage;
        const char* removed;
    };
    const Row rows[] = {{"no manager", true, false, nullptr},
                        {"an image no input filled", false, true, nullptr},
                        {"no nCylinders", false, false, "nCylinders"},
                        {"no primary_trig1", false, false, "primary_trig1"}};
    for (const Row& row : rows)
    {
        // A copy, so that erasing a name for one row leaves the fixture's table whole for the
        // next.
        SymbolTable table = symbols.table();
        if (row.removed)
            table.erase(row.removed);
        manager.setHasConfiguration(!row.noImage);
        auto* p = new TriggerSettingsPanel(frame, row.noManager ? nullptr : &manager, table, nullptr);
        EXPECT_FALSE(p->isSettingsBuilt()) << row.why;
        EXPECT_EQ(p->getCylindersCombo(), nullptr) << row.why;
        EXPECT_EQ(p->getGear(), nullptr) << row.why;
        bool noted = false;
        // The note is searched for among the child windows. Text, red colour and 14 point size
        // have to meet on the same label for the row to pass.
        for (wxWindow* child : p->GetChildren())
            if (textOf(child) == "No config loaded (ECU is offline?)")
                noted = child->GetForegroundColour() == *wxRED && child->GetFont().GetPointSize() == 14;
        EXPECT_TRUE(noted) << row.why;
        // A child window is deleted at once by Destroy(), so the panel is gone before this row's
        // table copy goes out of scope.
        p->Destroy();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TriggerSettingsPanelTest, ShowsTheStoredSettingsAndWhatTheyImplyWithoutAnyBox)
{
    LogCapture log;
    // Has to be stored before build(); its value 2 is what turns the cam display on and appears in
    // the log line checked at the end.
    optional("disp_over_trigger_cam", 37, 1, 2);
    build();
    ASSERT_TRUE(panel->isSettingsBuilt());
    EXPECT_EQ(panel->getCylindersCombo()->GetCount(), 8u);
    EXPECT_EQ(panel->getCylindersCombo()->GetSelection(), 3) << "nCylinders 3 is four cylinders";
    EXPECT_EQ(panel->getCylindersCombo()->GetStringSelection(), "4");
    EXPECT_EQ(panel->getTriggerTypeCombo()->GetSelection(), 0);
    EXPECT_TRUE(panel->getMissingTypeCombo()->IsEnabled());
    EXPECT_EQ(panel->getTdcText()->GetValue(), "10.0");
    EXPECT_EQ(panel->getTeethText()->GetValue(), "58");
    EXPECT_EQ(panel->getFirstToothText()->GetValue(), "10");
    EXPECT_EQ(panel->getTeethLabel()->GetLabel(), "Number of teeth on wheel");
    // 58 teeth and two missing make 60 positions of 360 / 60 = 6.0 degrees. Two revolutions hold
    // 120 positions, so four cylinders lie 120 / 4 = 30 apart. Starting at 10, that gives 10 and
    // 40; the next, 70, is past the wheel.
    EXPECT_EQ(panel->getNextToothText()->GetValue(), "30");
    EXPECT_EQ(panel->getToothWidthText()->GetValue(), wxString::FromUTF8("6.0 \xC2\xB0"));
    EXPECT_EQ(panel->getSequenceText()->GetValue(), "10, 40");
    EXPECT_TRUE(panel->isCamDisplay());
    // With the cam display the four offsets are spread over the 120 positions of two revolutions.
    // Without it they stay within the 60 of one wheel, and the same settings give "0, 30, 0, 30",
    // as the Apply test expects.
    EXPECT_EQ(panel->getRefTableText()->GetValue(), "0, 90, 60, 30");
    EXPECT_EQ(panel->getRefTableRange()->GetLabel(), "(h10 -> h13)");
    EXPECT_EQ(panel->getFirstToothSlider()->GetMax(), 27) << "30 - 3 on a wheel with two missing";
    EXPECT_EQ(panel->getFirstToothSlider()->GetValue(), 10);
    EXPECT_EQ(panel->getTdcSlider()->GetValue(), 10);
    EXPECT_TRUE(panel->getGear()->isValid());
    EXPECT_EQ(panel->getGear()->GetSize(), wxSize(260, 260));
    EXPECT_TRUE(log.contains("disptrig=2"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TriggerSettingsPanelTest, OutOfRangeStoredSettingsAreNotToldWhileThePanelIsBuilt)
{
    set("ign_tdcdelay", 128);
    // The limit 127.5 is raw 255 at scale 0.5. The stored 128 is raw 256, one step past it, and
    // can be held only because the symbol has two bytes.
    build();
    EXPECT_FALSE(panel->getGear()->isValid());
    EXPECT_TRUE(boxes.shown.empty()) << "only a user's change tells about it";
    EXPECT_EQ(panel->getSequenceText()->GetValue(), "");
    // Nor when the host reloads changed configuration data.
    ASSERT_TRUE(panel->loadFromConfig());
    // These calls repeat by hand what follows a reload. The gear is refused again, and the refusal
    // must still stay silent.
    panel->updateControls();
    panel->updateGear();
    EXPECT_TRUE(boxes.shown.empty());
    // 127.6 is just over the limit and raises one box. The limit itself belongs to the range, so
    // 127.5 makes the gear valid and the count stays at one.
    enter(panel->getTdcText(), "127.6");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "TDC after trigger should be between 0 and 127.5");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    enter(panel->getTdcText(), "127.5");
    EXPECT_TRUE(panel->getGear()->isValid());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(TriggerSettingsPanelTest, TriggerTypeAndTeethChangesFollowThroughTheCalculatedValues)
{
    Listener listener;
    build(&listener);
    // In this mode the 58 teeth cover the whole engine cycle, so the spacing is 58 / 4 = 14.5, cut
    // to 14, and the missing-tooth choice has no meaning and is disabled.
    choose(panel->getTriggerTypeCombo(), "Multi tooth");
    EXPECT_FALSE(panel->getMissingTypeCombo()->IsEnabled());
    EXPECT_EQ(panel->getTeethLabel()->GetLabel(), "# of teeth of full engine cycle");
    EXPECT_EQ(panel->getNextToothText()->GetValue(), "14") << "58 teeth over the cycle are 29 positions";
    choose(panel->getTriggerTypeCombo(), "Missing tooth");
    // Entry "8" is the eighth in the list, index 7, while getCylinders() gives the count itself.
    // Later spacings in this test depend on this choice staying in force.
    choose(panel->getCylindersCombo(), "8");
    EXPECT_EQ(panel->getCylinders(), 8);
    EXPECT_EQ(panel->getGear()->getCylinders(), 8);

    enter(panel->getTeethText(), "300");
    EXPECT_EQ(panel->getTeeth(), 255) << "a tooth count is one byte";
    EXPECT_EQ(panel->getGear()->getTeeth(), 255);
    // No teeth: the first tooth stays 0 (not 255 by a byte wrap) and the slider keeps a range.
    enter(panel->getTeethText(), "0");
    EXPECT_EQ(panel->getTeeth(), 0);
    EXPECT_EQ(panel->getFirstTriggerTooth(), 0);
    EXPECT_EQ(panel->getFirstToothText()->GetValue(), "0");
    EXPECT_FALSE(panel->getGear()->isValid());
    EXPECT_GE(panel->getFirstToothSlider()->GetMax(), panel->getFirstToothSlider()->GetMin());
    // A single tooth is enough for a valid gear again. The first tooth stays at 0, and the
    // slider's upper end must not go negative on so small a wheel.
    enter(panel->getTeethText(), "1");
    EXPECT_EQ(panel->getFirstTriggerTooth(), 0);
    EXPECT_TRUE(panel->getGear()->isValid());
    EXPECT_GE(panel->getFirstToothSlider()->GetMax(), 0);

    enter(panel->getTeethText(), "58");
    slide(panel->getTdcSlider(), 20);
    EXPECT_EQ(panel->getTdcText()->GetValue(), "20.0");
    EXPECT_EQ(panel->getGear()->getTdcAfterTrigger(), 20.0);
    // Eight cylinders are still selected, so the spacing is 120 / 8 = 15 positions: 5, 20, 35, 50,
    // with 65 already past the wheel.
    slide(panel->getFirstToothSlider(), 5);
    EXPECT_EQ(panel->getFirstToothText()->GetValue(), "5");
    EXPECT_EQ(panel->getSequenceText()->GetValue(), "5, 20, 35, 50");
    // Notifications are queued while the changes are made, so counting before the pump would find
    // none of them.
    EventPump::forMs(50);
    size_t changes = 0;
    for (const Listener::Heard& h : listener.heard)
        changes += h.text == "CONTROL_CHG";
    // Three combo choices, four Enters and two slider moves make 9. The comparison after it shows
    // that nothing but change notifications was heard.
    EXPECT_EQ(changes, 9u) << "each combo, Enter and slider change";
    EXPECT_EQ(changes, listener.heard.size());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TriggerSettingsPanelTest, TypedTeethAreHeldToTheByteNotWrapped)
{
    build();
    // The leading number counts and the rest is dropped, so "36x" gives 36 and "x36" gives 0.
    // Values are clamped to 0..255, including a number too long for a 64-bit integer and a
    // negative one after a blank.
    const std::pair<const char*, int> typed[] = {
        {"300", 255}, {"99999999999999999999", 255}, {" -7", 0}, {"36x", 36}, {"x36", 0}};
    for (const auto& [text, teeth] : typed)
    {
        enter(panel->getTeethText(), text);
        EXPECT_EQ(panel->getTeeth(), teeth) << text;
        EXPECT_EQ(panel->getGear()->getTeeth(), teeth) << text;
    }
}

TEST_F(TriggerSettingsPanelTest, ApplyPostsTheReferenceTableOnlyToAListener)
{
    Listener listener;
    build(&listener);
    // The event carries just the button's id and goes straight to the panel's handler, so the test
    // needs no access to the button itself.
    wxCommandEvent apply(wxEVT_BUTTON, TriggerSettingsPanel::ID_APPLY_REF_TABLE);
    panel->GetEventHandler()->ProcessEvent(apply);
    EXPECT_TRUE(listener.heard.empty()) << "queued, not delivered at once";
    EventPump::forMs(50);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].text, "REF_TOOTH_TABLE");
    EXPECT_EQ(listener.heard[0].value.GetString(), "0, 30, 0, 30");
    // The listener outlives this panel, so its count of one can show below that the second panel,
    // built without a listener, posts nothing to it.
    panel->Destroy();

    // Without a listener the same presses and changes post nothing anywhere.
    build();
    panel->GetEventHandler()->ProcessEvent(apply);
    enter(panel->getTdcText(), "12");
    EventPump::forMs(50);
    EXPECT_EQ(listener.heard.size(), 1u);
    // The typed value takes effect in the panel even though there is nobody to tell.
    EXPECT_EQ(panel->getTdcAfterTrigger(), 12.0);
}

TEST_F(TriggerSettingsPanelTest, StoredCalculatedValuesThatDisagreeTurnTheirLabelRed)
{
    struct Row
    {
        double nextTooth;
        double width;
        bool nextRed;
        bool widthRed;
    };
    // The calculated values are 30 and 6.0. The tooth must match exactly, so 29 turns red, while
    // the width has some tolerance: 6.1 passes and 6.2 does not. The last row agrees in both and
    // leaves both labels alone.
    const Row rows[] = {{29, 6.1, true, false}, {30, 6.2, false, true}, {30, 6.0, false, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nextTooth);
        // Stored anew for each row before its panel is built, since the comparison is made against
        // what the configuration holds at that time.
        optional("another_trigger_tooth", 38, 1, row.nextTooth);
        optional("tooth_wheel_twidth", 39, 0.1, row.width);
        build();
        EXPECT_EQ(panel->getNextToothLabel()->GetForegroundColour() == *wxRED, row.nextRed);
        EXPECT_EQ(panel->getToothWidthLabel()->GetForegroundColour() == *wxRED, row.widthRed);
        const wxString nextTip =
            row.nextRed ? "The calculated value and the value in the model mismatch\nShould be 30 but 29 is set" : "";
        EXPECT_EQ(panel->getNextToothLabel()->GetToolTipText(), nextTip);
        if (row.widthRed)
        {
            EXPECT_EQ(panel->getToothWidthLabel()->GetToolTipText(),
                      "The calculated value and the value in the model mismatch\nShould be 6.0 but 6.2 is set");
        }
        // Removes this row's panel before the next one is built on the same frame.
        panel->Destroy();
    }
}

// Names are stored by code: None 0, INVALID 1, Custom 2. Dropping INVALID puts Custom at list
// index 1, so index and code no longer agree, and the code has to be carried separately from the
// selection.
TEST_F(TriggerSettingsPanelTest, SpecialTypesDropInvalidAndKeepTheirCodes)
{
    set("primary_trigger_sel", 2);
    build();
    wxComboBox* special = panel->getSpecialTypeCombo();
    ASSERT_EQ(special->GetCount(), 2u);
    EXPECT_EQ(special->GetString(0), "None");
    EXPECT_EQ(special->GetString(1), "Custom");
    EXPECT_EQ(special->GetValue(), "Custom");
    EXPECT_EQ(panel->getSpecialTriggerCode(), 2);
    EXPECT_FALSE(panel->getGear()->isValid()) << "only code 0 is drawn";
    choose(special, "None");
    EXPECT_EQ(panel->getGear()->getSpecialTrigger(), 0);
    EXPECT_TRUE(panel->getGear()->isValid());
    choose(special, "Custom");
    EXPECT_EQ(panel->getGear()->getSpecialTrigger(), 2);
    EXPECT_TRUE(boxes.shown.empty()) << "a special code is refused without a box";
    panel->Destroy();

    // A stored code whose name is not shown stays that code, never 0.
    set("primary_trigger_sel", 1);
    // Code 1 belongs to the dropped name, so the combo has nothing to show. Falling back to 0
    // would turn an unsupported setting into one the gear can draw.
    build();
    EXPECT_EQ(panel->getSpecialTypeCombo()->GetValue(), "");
    EXPECT_EQ(panel->getSpecialTriggerCode(), 1);
    EXPECT_FALSE(panel->getGear()->isValid());
}

TEST_F(TriggerSettingsPanelTest, ValidationMarksTheNamedRowsWithIconAndPlainTooltip)
{
    build();
    // The messages mix markup, doubled blanks, a tab, a trailing break and a $MENU_LINK marker.
    // The tooltips must come out as plain single-spaced text without them.
    panel->showValidation({{"ign_tdcdelay", "Warning: TDC is <b>far</b>  after the trigger<br>"},
                           {"tooth_wheel", "Error:\tsee <a href=\"x.htm\">the help</a>$MENU_LINK"}});
    wxStaticBitmap* tdc = panel->getStatusIcon("ign_tdcdelay");
    wxStaticBitmap* teeth = panel->getStatusIcon("tooth_wheel");
    ASSERT_NE(tdc, nullptr);
    ASSERT_NE(teeth, nullptr);
    EXPECT_TRUE(tdc->GetBitmap().IsOk());
    EXPECT_EQ(tdc->GetToolTipText(), "Warning: TDC is far after the trigger");
    EXPECT_EQ(teeth->GetToolTipText(), "Error: see the help");
    EXPECT_EQ(panel->getLabel("ign_tdcdelay")->GetBackgroundColour(), wxColour(205, 109, 13));
    EXPECT_FALSE(panel->getStatusIcon("trigger_tooth")->GetBitmap().IsOk());
    EXPECT_NE(panel->getLabel("trigger_tooth")->GetBackgroundColour(), wxColour(205, 109, 13));

    // Each call replaces the earlier marks: an empty set takes icon and background off the rows
    // marked before, and the same icon windows stay in use.
    panel->showValidation({});
    EXPECT_FALSE(tdc->GetBitmap().IsOk());
    EXPECT_NE(panel->getLabel("ign_tdcdelay")->GetBackgroundColour(), wxColour(205, 109, 13));

    // Line ends are unified and runs of them collapse to one, tags go but their inner text stays,
    // and input of nothing but blanks ends up empty.
    const std::pair<const char*, const char*> cleaned[] = {
        {"a\r\nb", "a\nb"}, {"a\n\nb", "a\nb"}, {"<a href=\"q\">k</a>", "k"}, {"  \n", ""}, {"", ""}};
    for (const auto& c : cleaned)
        EXPECT_EQ(TriggerSettingsPanel::cleanMessage(c.first), c.second) << c.first;
}

TEST_F(TriggerSettingsPanelTest, LeavingAFieldCountsAsAChangeOnlyWhenItWasEdited)
{
    Listener listener;
    build(&listener);
    // Focus events do not travel up to parent windows, so this one is sent to the field's own
    // handler, with no real focus change involved.
    auto leave = [](wxTextCtrl* field) {
        wxFocusEvent event(wxEVT_KILL_FOCUS, field->GetId());
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
    };
    leave(panel->getFirstToothText());
    // Without pumping, the check for silence would pass even if a notification were waiting in the
    // queue.
    EventPump::forMs(50);
    EXPECT_TRUE(listener.heard.empty()) << "passing through a field changes nothing";
    // ChangeValue() sends no text event, so the edit has to be noticed when the field is left, by
    // its content.
    panel->getFirstToothText()->ChangeValue("12");
    leave(panel->getFirstToothText());
    EventPump::forMs(50);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].text, "CONTROL_CHG");
    EXPECT_EQ(panel->getFirstTriggerTooth(), 12);
    EXPECT_EQ(panel->getGear()->getFirstTriggerTooth(), 12);
    EXPECT_EQ(panel->getSequenceText()->GetValue(), "12, 42");
    // The edit was taken over by the previous leave, so leaving the unchanged field again must not
    // report it twice.
    leave(panel->getFirstToothText());
    EventPump::forMs(50);
    EXPECT_EQ(listener.heard.size(), 1u);
}
