/*
 * Opens the settings dialog of a CustomValueGauge over the gauge's own property map and checks how
 * edits travel between controls, map and gauge. Slider and spin changes are written to the map at
 * once as a preview, while title, text and the theme colour wait for Apply or "Save & close";
 * Cancel and the close box put previewed values back. The gauge hears of changes through a queued
 * event that the fixture counts, so tests pump events before they read the count. Some tests press
 * buttons directly on an unshown dialog, others show it and use xdotool for real mouse and
 * keyboard input.
 */
#include "tools/settings/CustomValueGaugeSettings.h"

#include "foundation/common/DirHelper.h"
#include "foundation/events/GeneralEvent.h"
#include "viewers/gauges/CustomValueGauge.h"
#include "shell/gui/HelpHelper.h"
#include "viewers/widgets/GaugeProperties.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/clrpicker.h>
#include <wx/frame.h>
#include <wx/generic/statbmpg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using DialogTestSupport::buttonsOf;
using DialogTestSupport::staticTextsOf;

namespace
{
// Passed to the dialog as the theme's text colour. It differs from the other colours used here, so
// finding it in the picker or the map can only come from the "Theme default" button.
const wxColour kThemeText(250, 160, 10);

// Waits for the command to end and then pumps events, because the program cannot react to the
// input while system() blocks it. The result tells only whether the command succeeded.
bool xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    const bool done = std::system(command.c_str()) == 0;
    EventPump::forMs(80);
    return done;
}

std::string at(const wxPoint& screen)
{
    return std::to_string(screen.x) + " " + std::to_string(screen.y);
}

// A destroyed frame stays in the list of top-level windows until the event loop deletes it, so one
// that is on its way out is passed over. Null means that no help frame is open.
wxHtmlHelpFrame* helpFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = wxDynamicCast(window, wxHtmlHelpFrame))
            if (!wxTheApp->IsScheduledForDestruction(frame))
                return frame;
    return nullptr;
}

using DialogTestSupport::ModalGuard;

// A gauge in a shown frame, the program's tree for icons and help, and the dialog over the
// gauge's own property map.
class CustomValueGaugeSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program loads its pictures through these from the start.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxInitAllImageHandlers();
        // A static initialiser runs once per process, so the book is added a single time however
        // many tests run. If that first attempt fails, every later test of the fixture stops at
        // the assertion below.
        static const bool added =
            HelpHelper::addBook(DirHelper::getDir(DirHelper::DIR_HELP, true) + "../help2/quortune.hhp");
        ASSERT_TRUE(added);
        m_frame = new wxFrame(nullptr, wxID_ANY, "gauge host", wxPoint(20, 20), wxSize(300, 200));
        GaugeProperties record;
        record.type = 15;
        record.x = 0;
        record.y = 0;
        record.width = 200;
        record.height = 100;
        m_gauge = new CustomValueGauge(m_frame, wxID_ANY, nullptr, nullptr, record);
        // Counts the notifications without consuming them. Skip() passes the event on, so the
        // gauge's own handling still takes place and can be checked as well.
        m_gauge->Bind(wxEVT_GENERAL, [this](GeneralEvent& event) {
            if (event.getText() == "SETTINGS_APPLIED")
                ++m_applied;
            event.Skip();
        });
        m_frame->Show();
        m_symbols.Add("rpm");
        m_symbols.Add("rpmTarget");
        m_symbols.Add("map");
    }
    void TearDown() override
    {
        // The runner is static and would outlive the test that installs it, so it is cleared after
        // every test.
        CustomValueGauge::setSettingsRunner(nullptr);
        // Takes along the host frame, the dialogs and a help frame that a test opened. Destroying
        // a top-level window only schedules it, so events are pumped until the list is empty and
        // the next test starts without leftovers.
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        EventPump::until([] { return wxTopLevelWindows.empty(); }, 3000);
    }

    // A reference to the gauge's live map, the same one the dialog receives a pointer to. What the
    // dialog writes is visible here at once, without asking the gauge.
    wxVariantHash& properties() { return m_gauge->getProperties(); }

    // The dialog is built but not shown, which is enough for reading controls and pressing
    // buttons. Only the newest one is remembered, and button() and press() act on that.
    CustomValueGaugeSettings* makeDialog()
    {
        m_dialog = new CustomValueGaugeSettings(m_gauge, &properties(), m_symbols, kThemeText);
        return m_dialog;
    }

    // Shown where the pointer can reach it, with the keyboard focus on the window.
    CustomValueGaugeSettings* showDialog()
    {
        makeDialog();
        // The host frame reaches from x = 20 to 320, so at 350 the dialog lies beside it and the
        // pointer meets nothing else of this test.
        m_dialog->Move(350, 100);
        m_dialog->Show();
        const unsigned long id =
            XWindows::waitForWindow("Custom values settings", getpid(), std::chrono::milliseconds(3000));
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(xdotool("windowfocus --sync " + std::to_string(id)));
        EventPump::until([this] { return m_dialog->IsShownOnScreen(); }, 2000);
        EventPump::forMs(100);
        return m_dialog;
    }

    // Waits until the toolkit reports the focus, since keys sent earlier could end up in another
    // control.
    void focus(wxWindow* control)
    {
        control->SetFocus();
        EventPump::until([control] { return wxWindow::FindFocus() == control; }, 2000);
    }

    // The index follows the order of the ids, not the order on screen: 0 is Apply, 1 "Save &
    // close", 2 Cancel and 3 "Theme default". A dialog must have been made first.
    wxButton* button(int index) { return wxDynamicCast(m_dialog->FindWindow(m_dialog->getButtonIds()[index]), wxButton); }
    void press(int index) { DialogTestSupport::click(button(index)); }

    // Members are built before SetUp() runs, so the tree exists when the help folder is asked for
    // there.
    ShippedProgramTree m_tree;
    wxFrame* m_frame = nullptr;
    CustomValueGauge* m_gauge = nullptr;
    CustomValueGaugeSettings* m_dialog = nullptr;
    wxArrayString m_symbols;
    int m_applied = 0;
};
} // namespace

TEST_F(CustomValueGaugeSettingsTest, TheDialogShowsItsLabelsControlsAndButtons)
{
    CustomValueGaugeSettings* dialog = makeDialog();
    EXPECT_EQ(dialog->GetTitle(), "Custom values settings");
    EXPECT_TRUE(dialog->HasFlag(wxCLOSE_BOX) && dialog->HasFlag(wxCAPTION) && dialog->HasFlag(wxSYSTEM_MENU));
    EXPECT_EQ(staticTextsOf(dialog),
              (std::vector<wxString>{"Gauge title", "Text to display", "Text size", "Text color", "Title size",
                                     "Title horizontal position", "Title vertical position"}));
    // Lists the buttons in window order, where "Theme default" comes first although its id is the
    // last of the four.
    std::vector<wxString> labels;
    for (wxButton* b : buttonsOf(dialog))
        labels.push_back(b->GetLabelText());
    EXPECT_EQ(labels, (std::vector<wxString>{"Theme default", "Apply", "Save & close", "Cancel"}));
    ASSERT_EQ(dialog->getButtonIds().size(), 4u);
    EXPECT_EQ(button(1)->GetLabelText(), "Save & close");
    EXPECT_EQ(button(3)->GetLabelText(), "Theme default");

    struct Slider
    {
        wxSlider* slider;
        int id;
    } sliders[] = {{dialog->getTextSizeSlider(), 9000}, {dialog->getTitleSizeSlider(), 9001}};
    for (const Slider& s : sliders)
    {
        EXPECT_EQ(s.slider->GetId(), s.id);
        EXPECT_EQ(s.slider->GetMin(), 8);
        EXPECT_EQ(s.slider->GetMax(), 72);
        EXPECT_TRUE(s.slider->HasFlag(wxSL_LABELS));
    }
    EXPECT_EQ(dialog->getTitleXSpin()->GetId(), 9002);
    EXPECT_EQ(dialog->getTitleYSpin()->GetId(), 9003);
    // The range is enforced by the control as well: 5000 is cut to 3840 and 0 raised to 1.
    for (wxSpinCtrl* spin : {dialog->getTitleXSpin(), dialog->getTitleYSpin()})
    {
        EXPECT_EQ(spin->GetMin(), 1);
        EXPECT_EQ(spin->GetMax(), 3840);
        spin->SetValue(5000);
        EXPECT_EQ(spin->GetValue(), 3840);
        spin->SetValue(0);
        EXPECT_EQ(spin->GetValue(), 1);
    }
    EXPECT_TRUE(dialog->getTextCtrl()->IsMultiLine());
    EXPECT_GE(dialog->getTextCtrl()->GetSize().GetWidth(), 280);
    EXPECT_TRUE(dialog->getColourPicker()->HasFlag(wxCLRP_SHOW_LABEL));
    EXPECT_EQ(dialog->getHelpIcon()->GetToolTipText(), "Click on the icon to show help page");
    EXPECT_EQ(dialog->getHelpIcon()->GetBitmap().GetSize(), wxSize(16, 16));
    EXPECT_EQ(dialog->getAutoCompletion()->getWords(), m_symbols);
    // As a child of the text field the completion is deleted together with it.
    EXPECT_EQ(dialog->getAutoCompletion()->GetParent(), dialog->getTextCtrl());
}

TEST_F(CustomValueGaugeSettingsTest, ControlsShowTheMapWithItsLimitsAndApplyStoresThemAll)
{
    // Values that break the limits on purpose, one size even stored as a string. The controls show
    // 8 for the sizes 5 and "7", 3840 for 5000 and 1 for 0, and an empty title appears as
    // "unknown".
    properties()["gaugetitle"] = wxString();
    properties()["gaugetext"] = wxString("\"%d\", rpm");
    properties()["fontsize"] = 5L;
    properties()["titlesize"] = wxString("7");
    properties()["titlexpos"] = 5000L;
    properties()["titleypos"] = 0L;
    properties()["textcolor"] = wxString("#102030");
    CustomValueGaugeSettings* dialog = makeDialog();
    EXPECT_EQ(dialog->getTitleCtrl()->GetValue(), "unknown");
    EXPECT_EQ(dialog->getTextCtrl()->GetValue(), "\"%d\", rpm");
    EXPECT_EQ(dialog->getTextSizeSlider()->GetValue(), 8);
    EXPECT_EQ(dialog->getTitleSizeSlider()->GetValue(), 8);
    EXPECT_EQ(dialog->getTitleXSpin()->GetValue(), 3840);
    EXPECT_EQ(dialog->getTitleYSpin()->GetValue(), 1);
    EXPECT_EQ(dialog->getColourPicker()->GetColour(), wxColour(16, 32, 48));
    // Building the controls wrote nothing.
    EXPECT_EQ(properties()["fontsize"].GetLong(), 5);
    EXPECT_EQ(m_applied, 0);

    // Apply stores what the controls show, so the map now holds the limited values in place of the
    // ones it started with.
    press(0);
    EXPECT_EQ(properties()["gaugetitle"].GetString(), "unknown");
    EXPECT_EQ(properties()["fontsize"].GetLong(), 8);
    EXPECT_EQ(properties()["titlesize"].GetLong(), 8);
    EXPECT_EQ(properties()["titlexpos"].GetLong(), 3840);
    EXPECT_EQ(properties()["titleypos"].GetLong(), 1);
    // The colour went in as the string "#102030" and comes back as a real colour value, so readers
    // of the map have to cope with both forms.
    EXPECT_EQ(properties()["textcolor"].GetType(), "wxColour");
    EXPECT_EQ(CustomValueGauge::propertyColour(properties(), "textcolor", *wxBLACK), wxColour(16, 32, 48));
    // The gauge applies it from its queue: the new text is parsed.
    EXPECT_TRUE(EventPump::until([this] { return m_applied == 1; }, 2000));
    EXPECT_EQ(m_gauge->getFormat().getPieces(), wxArrayString(1, "%d"));
}

TEST_F(CustomValueGaugeSettingsTest, DraggingTheTextSizeSliderPreviewsAndCancelPutsTheSizeBack)
{
    properties()["fontsize"] = 12L;
    CustomValueGaugeSettings* dialog = showDialog();
    wxSlider* slider = dialog->getTextSizeSlider();
    const wxRect rect = slider->GetScreenRect();
    // The trough runs through the middle, the value above it and the range below.
    const int y = rect.y + rect.height / 2;
    ASSERT_TRUE(xdotool("mousemove --sync " + at(wxPoint(rect.x + rect.width / 4, y))));
    ASSERT_TRUE(xdotool("mousedown 1"));
    // The press is at a quarter of the width, and the four moves go to 10, 12, 14 and 16
    // sixteenths of it. On a slider 160 pixels wide that is from 40 to 100, 120, 140 and 160.
    // Several separate moves are needed, as a single jump would not show that the preview follows
    // the drag.
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(xdotool("mousemove --sync " + at(wxPoint(rect.x + rect.width * (4 + step) / 16 * 2, y))));
    ASSERT_TRUE(xdotool("mouseup 1"));
    EventPump::forMs(100);
    const long dragged = properties()["fontsize"].GetLong();
    EXPECT_EQ(dragged, slider->GetValue());
    EXPECT_GT(dragged, 30);
    // The gauge followed every step of the drag.
    EXPECT_GE(m_applied, 2);
    // The preview touches only the setting that is dragged.
    EXPECT_EQ(properties()["titlesize"].GetLong(), 8);

    // Cancel sends exactly one more notification, so the gauge also returns to the old size and
    // not just the map.
    const int before = m_applied;
    press(2);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(properties()["fontsize"].GetLong(), 12);
    EXPECT_TRUE(EventPump::until([&] { return m_applied == before + 1; }, 2000));
}

TEST_F(CustomValueGaugeSettingsTest, ASpinStepPreviewsThePositionAndTheCloseBoxPutsItBack)
{
    properties()["titlexpos"] = 8L;
    CustomValueGaugeSettings* dialog = showDialog();
    focus(dialog->getTitleXSpin());
    // Two steps lead from 8 to 10, and each one writes the map and notifies the gauge.
    ASSERT_TRUE(xdotool("key Up Up"));
    EXPECT_EQ(dialog->getTitleXSpin()->GetValue(), 10);
    EXPECT_EQ(properties()["titlexpos"].GetLong(), 10);
    EXPECT_TRUE(EventPump::until([this] { return m_applied >= 2; }, 2000));

    // Asks the window to close from outside, the way its close box does. The outcome must equal
    // that of Cancel: the same return code and the old position in the map.
    ASSERT_TRUE(XWindows::requestClose(
        XWindows::findWindow("Custom values settings", getpid())));
    EXPECT_TRUE(EventPump::until([dialog] { return !dialog->IsShown(); }, 2000));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(properties()["titlexpos"].GetLong(), 8);
}

TEST_F(CustomValueGaugeSettingsTest, ThemeDefaultReachesTheMapOnlyThroughApply)
{
    const wxColour stored(1, 2, 3);
    CustomValueGauge::setPropertyColour(properties(), "textcolor", stored);
    CustomValueGaugeSettings* dialog = makeDialog();
    // The button changes the picker alone. The Cancel that follows must find the stored colour
    // still in the map.
    press(3);
    EXPECT_EQ(dialog->getColourPicker()->GetColour(), kThemeText);
    press(2);
    EXPECT_EQ(CustomValueGauge::propertyColour(properties(), "textcolor", *wxBLACK), stored);
    // makeDialog() overwrites the pointer, so the first dialog is destroyed while it can still be
    // reached.
    dialog->Destroy();

    dialog = makeDialog();
    EXPECT_EQ(dialog->getColourPicker()->GetColour(), stored);
    // Apply moves the point that Cancel returns to: after it, Cancel keeps the theme colour and
    // does not bring back the one the dialog was opened with.
    press(3);
    press(0);
    EXPECT_EQ(CustomValueGauge::propertyColour(properties(), "textcolor", *wxBLACK), kThemeText);
    // What Apply stored stays after Cancel.
    press(2);
    EXPECT_EQ(CustomValueGauge::propertyColour(properties(), "textcolor", *wxBLACK), kThemeText);
}

TEST_F(CustomValueGaugeSettingsTest, SaveAndCloseEndsWithOkAndCancelWithCancel)
{
    {
        // This dialog lives on the stack and is not the one that press() knows, so its buttons are
        // looked up by id within the lambda.
        CustomValueGaugeSettings dialog(m_gauge, &properties(), m_symbols, kThemeText);
        // The guard's wxID_ABORT is neither of the codes expected below, so a dialog ended by it
        // fails the test.
        ModalGuard guard(dialog, 8000, wxID_ABORT);
        const int result = DialogTestSupport::runModal(dialog, [&] {
            dialog.getTitleCtrl()->SetValue("Boost");
            dialog.getTextCtrl()->SetValue("\"%d kPa\", map");
            DialogTestSupport::click(wxDynamicCast(dialog.FindWindow(dialog.getButtonIds()[1]), wxButton));
        });
        EXPECT_EQ(result, wxID_OK);
    }
    EXPECT_EQ(properties()["gaugetitle"].GetString(), "Boost");
    EXPECT_EQ(properties()["gaugetext"].GetString(), "\"%d kPa\", map");
    // No notification: the gauge stores and redraws itself after OK.
    EventPump::forMs(50);
    // Notifications are queued, so the zero would mean little without the pump before it.
    EXPECT_EQ(m_applied, 0);
    {
        CustomValueGaugeSettings dialog(m_gauge, &properties(), m_symbols, kThemeText);
        ModalGuard guard(dialog, 8000, wxID_ABORT);
        const int result = DialogTestSupport::runModal(dialog, [&] {
            dialog.getTitleCtrl()->SetValue("lost");
            DialogTestSupport::click(wxDynamicCast(dialog.FindWindow(dialog.getButtonIds()[2]), wxButton));
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
    // The typed "lost" never got as far as the map, which still holds what the first dialog saved.
    EXPECT_EQ(properties()["gaugetitle"].GetString(), "Boost");
}

TEST_F(CustomValueGaugeSettingsTest, F1AndTheIconOpenTheHelpPageOfTheGauge)
{
    CustomValueGaugeSettings* dialog = showDialog();
    // With the focus in the text field, F1 has to be noticed by the dialog although a child
    // control receives the key.
    focus(dialog->getTextCtrl());
    ASSERT_TRUE(xdotool("key F1"));
    ASSERT_TRUE(EventPump::until([] { return helpFrame() != nullptr; }, 3000));
    wxHtmlWindow* page = helpFrame()->GetHelpWindow()->GetHtmlWindow();
    EXPECT_TRUE(EventPump::until([page] { return page->GetOpenedPageTitle() == "Custom value gauge"; }, 3000))
        << page->GetOpenedPageTitle();
    // Clears the page, so that the check after the click cannot pass on the title that F1 left
    // behind.
    page->LoadPage("about:blank");
    EventPump::forMs(50);

    const wxRect icon = dialog->getHelpIcon()->GetScreenRect();
    // The icon measures 16 by 16, so (8, 8) is its middle. The same page object is watched again,
    // which means that the click has to reuse the open help window.
    ASSERT_TRUE(xdotool("mousemove --sync " + at(icon.GetPosition() + wxPoint(8, 8)) + " click 1"));
    EXPECT_TRUE(EventPump::until([page] { return page->GetOpenedPageTitle() == "Custom value gauge"; }, 3000))
        << page->GetOpenedPageTitle();
}

TEST_F(CustomValueGaugeSettingsTest, TypedSymbolsAreCompletedAndEscapeClosesTheListBeforeTheDialog)
{
    properties()["gaugetext"] = wxString("\"%d\", 2*");
    CustomValueGaugeSettings* dialog = showDialog();
    wxTextCtrl* text = dialog->getTextCtrl();
    focus(text);
    // The completion works on the word at the caret, so the caret must stand behind the "*" before
    // anything is typed.
    text->SetInsertionPointEnd();
    ASSERT_TRUE(xdotool("type --delay 60 rpm"));
    AutoCompletition<wxTextCtrl>* completion = dialog->getAutoCompletion();
    ASSERT_TRUE(completion->IsShown());
    // Of the three symbols only "rpm" and "rpmTarget" begin with the typed letters.
    EXPECT_EQ(completion->getList()->GetCount(), 2u);
    ASSERT_TRUE(xdotool("key Down Return"));
    EXPECT_EQ(text->GetValue(), "\"%d\", 2*rpmTarget");
    // The list is open again after Return, because the completed name is itself a match. That is
    // why the first Escape goes to the list and only the second one reaches the dialog.
    ASSERT_TRUE(completion->IsShown());

    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_FALSE(completion->IsShown());
    EXPECT_TRUE(dialog->IsShown());
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_TRUE(EventPump::until([dialog] { return !dialog->IsShown(); }, 2000));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    // The text reaches the map only through Apply or "Save && close".
    EXPECT_EQ(properties()["gaugetext"].GetString(), "\"%d\", 2*");
}

TEST_F(CustomValueGaugeSettingsTest, TheInstalledDialogOpensFromTheGaugesMenu)
{
    // Registers the dialog with the gauge class, which runs whatever has been installed.
    // TearDown() takes the registration away again.
    CustomValueGaugeSettings::install();
    ASSERT_TRUE(CustomValueGauge::hasSettingsRunner());
    // Answers the modal dialog with OK and records it, so the call below returns without anyone
    // pressing a button.
    ModalRecorder answered(wxID_OK);
    // Sends the command that picking the menu entry would produce, straight to the gauge's
    // handler, so no popup menu has to be opened.
    wxCommandEvent pick(wxEVT_COMMAND_MENU_SELECTED, m_gauge->getMenuId());
    m_gauge->GetEventHandler()->ProcessEvent(pick);
    ASSERT_EQ(answered.shown.size(), 1u);
    EXPECT_EQ(answered.shown[0].caption, "Custom values settings");
}
