/*
 * Sends real key presses to a shown UserDialogFrameBase through xdotool and checks which reach the
 * controller, which reach the focused text field and which close the frame. The controller only
 * counts calls, so no device is involved. Keys go to whatever window holds the X focus, so the
 * fixture gives it to the frame and then to the field before each case. Events must be pumped for
 * presses, focus changes and deferred deletion to take effect.
 */
#include "tuning/editors/UserDialogFrameBase.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "tuning/editors/StaticViewersController.h"
#include "shell/gui/HelpHelper.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <map>
#include <string>

namespace
{
// Counts what the keys ask of the dialog's controller.
class CountingController : public StaticViewersController
{
public:
    explicit CountingController(wxWindow* parent) : StaticViewersController(parent, "Fuel") {}
    // None of the overrides call the base class, so a key press is counted without any of its
    // effects.
    void refresh() override { ++calls["refresh"]; }
    void send() override { ++calls["send"]; }
    void burn() override { ++calls["burn"]; }
    void previousDialog() override { ++calls["previous"]; }
    void nextDialog() override { ++calls["next"]; }
    void openLinkedView() override { ++calls["linked"]; }
    std::map<std::string, int> calls;
};

class MainWindow : public wxFrame
{
public:
    MainWindow() : wxFrame(nullptr, wxID_ANY, "udfr main window") {}
    void SetFocus() override
    {
        // Counted before passing on, from construction onwards and never reset, so a 0 covers the
        // whole case.
        ++focusCalls;
        wxFrame::SetFocus();
    }
    int focusCalls = 0;
};

// A shown frame with one text field as content, its keys connected as a builder leaves them.
class UserDialogFrameKeysTest : public ::testing::Test
{
protected:
    UserDialogFrameKeysTest()
    {
        m_main = new MainWindow;
        m_main->Show();
        m_frame = new UserDialogFrameBase(m_main, nullptr, nullptr);
        m_frameAlive = m_frame;
        m_content = new wxPanel(m_frame);
        m_field = new wxTextCtrl(m_content, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_field, 0, wxALL, 5);
        m_content->SetSizer(sizer);
        m_frame->GetSizer()->Add(m_content, 1, wxEXPAND);
        m_controller = new CountingController(m_frame);
        m_field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            ++m_fieldKeys[e.GetKeyCode()];
            // Lets the press go on to the control's own handling; without it no letter would be
            // typed into the field.
            e.Skip();
        });
        m_frame->addControlPanel(m_controller, 3223);
        m_frame->placeAndShow("udfr dialog");
        EventPump::until([&] { return m_frame->IsShownOnScreen(); }, 3000);
        giveFocus();
        EventPump::forMs(50);
    }
    ~UserDialogFrameKeysTest() override
    {
        // The help state is static and would outlast the case, and the F1 test requires it to be
        // off at the start.
        if (HelpHelper::isContextHelpShown())
            HelpHelper::toggleContextHelp(m_frame, "Fuel");
        // A case may have closed the frame itself.
        if (m_frameAlive)
        {
            // The frame lets go of the controller before either is destroyed. The controller is
            // deleted last, after the pumping below has carried out the deferred window deletions.
            m_frame->setViewersController(nullptr);
            m_frame->Destroy();
        }
        m_main->Destroy();
        EventPump::forMs(30);
        delete m_controller;
    }
    int calls(const std::string& name) { return m_controller->calls[name]; }
    // The X focus to the frame's window, as a click would give it, then the field's.
    void giveFocus()
    {
        const std::string title = m_frame->GetTitle().ToStdString();
        EventPump::forMs(100);
        // The anchors make the title match exactly, so the main window is not picked. The window
        // needs the focus before SetFocus can bring the keys to the field.
        CanvasProbes::xdotool("search --name '^" + title + "$' windowfocus --sync");
        EventPump::forMs(50);
        m_field->SetFocus();
        EventPump::forMs(50);
    }

    // As the first member it exists before the constructor's body opens any window and is released
    // only after the destructor's body has closed them.
    CanvasProbes::PointerLock m_lock;
    MainWindow* m_main;
    UserDialogFrameBase* m_frame;
    // Turns null when the frame made in the constructor is deleted, where m_frame would be left
    // dangling.
    wxWeakRef<UserDialogFrameBase> m_frameAlive;
    wxPanel* m_content;
    wxTextCtrl* m_field;
    CountingController* m_controller;
    std::map<int, int> m_fieldKeys;
};
}

TEST_F(UserDialogFrameKeysTest, AltKeysActOnTheControllerAndTypeNothing)
{
    const struct
    {
        const char* key;
        const char* call;
    } rows[] = {{"alt+r", "refresh"}, {"alt+w", "send"}, {"alt+b", "burn"}, {"g", "linked"}, {"shift+g", "linked"},
                {"ctrl+g", "linked"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        // Three rows share the "linked" counter, so each compares with the count just before its
        // own key.
        const int before = calls(row.call);
        ASSERT_TRUE(CanvasProbes::key(row.key));
        EXPECT_EQ(calls(row.call), before + 1);
        EXPECT_EQ(m_field->GetValue(), "");
    }
    // One call for each of the three Alt keys in total, so none of them set off another's action
    // as well.
    EXPECT_EQ(calls("refresh") + calls("send") + calls("burn"), 3);
}

TEST_F(UserDialogFrameKeysTest, LettersWithoutAltReachTheField)
{
    ASSERT_TRUE(CanvasProbes::key("r w b c"));
    EXPECT_EQ(m_field->GetValue(), "rwbc");
    EXPECT_EQ(calls("refresh") + calls("send") + calls("burn"), 0);
    // The plain "c" must not close the dialog as Alt+C does.
    EXPECT_TRUE(m_frame->IsShown());
}

// Closed as by its close box, what was typed goes with it; the main window is left alone, so
// the keys that follow cannot act there.
TEST_F(UserDialogFrameKeysTest, EscapeClosesTheDialogAndLeavesTheMainWindowsFocusAlone)
{
    ASSERT_TRUE(CanvasProbes::key("4 2"));
    EXPECT_EQ(m_field->GetValue(), "42");
    ASSERT_TRUE(CanvasProbes::key("Escape"));
    // Closing may hide the frame or delete it, so the weak reference is tested before it is used.
    EXPECT_TRUE(EventPump::until([&] { return !m_frameAlive || !m_frameAlive->IsShown(); }, 3000))
        << "the dialog stayed open";
    EXPECT_EQ(m_main->focusCalls, 0);
    EXPECT_EQ(calls("send") + calls("burn"), 0) << "nothing typed was sent";
}

TEST_F(UserDialogFrameKeysTest, PageKeysStepOnReleaseOnly)
{
    // Press and release are sent separately to show which one steps. Prior and Next are the X
    // names of Page Up and Page Down.
    ASSERT_TRUE(CanvasProbes::xdotool("keydown Prior"));
    EventPump::forMs(80);
    EXPECT_EQ(calls("previous"), 0);
    ASSERT_TRUE(CanvasProbes::xdotool("keyup Prior"));
    EventPump::forMs(80);
    EXPECT_EQ(calls("previous"), 1);
    ASSERT_TRUE(CanvasProbes::xdotool("keydown Next"));
    EventPump::forMs(80);
    EXPECT_EQ(calls("next"), 0);
    ASSERT_TRUE(CanvasProbes::xdotool("keyup Next"));
    EventPump::forMs(80);
    EXPECT_EQ(calls("next"), 1);
    // The field never saw the presses.
    EXPECT_EQ(m_fieldKeys[WXK_PAGEUP] + m_fieldKeys[WXK_PAGEDOWN], 0);
}

TEST_F(UserDialogFrameKeysTest, F1TogglesTheHelpAndStillReachesTheField)
{
    ASSERT_FALSE(HelpHelper::isContextHelpShown());
    ASSERT_TRUE(CanvasProbes::key("F1"));
    EXPECT_TRUE(HelpHelper::isContextHelpShown());
    // F1 is acted on and still passed to the field, unlike the page keys, whose presses are kept
    // from it.
    EXPECT_EQ(m_fieldKeys[WXK_F1], 1);
    // Back into the dialog, as the user would click it, before the second F1.
    giveFocus();
    ASSERT_TRUE(CanvasProbes::key("F1"));
    EXPECT_FALSE(HelpHelper::isContextHelpShown());
    EXPECT_EQ(m_fieldKeys[WXK_F1], 2);
}

TEST_F(UserDialogFrameKeysTest, AltCClosesTheFrame)
{
    wxWeakRef<wxWindow> ref(m_frame);
    ASSERT_TRUE(CanvasProbes::key("alt+c"));
    // Closing deletes the frame later from the event loop, so the reference clears only once
    // events are pumped.
    EventPump::until([&] { return !ref; }, 3000);
    EXPECT_FALSE(ref);
    // Gone already: the fixture makes a fresh one to tear down.
    m_frame = new UserDialogFrameBase(m_main, nullptr, nullptr);
}

TEST_F(UserDialogFrameKeysTest, AWindowAddedAfterShowingHasNoShortcuts)
{
    // The frame's keys were connected to the windows present when it was set up. This field comes
    // later, so "g" is typed as text instead of opening the linked view.
    auto* late = new wxTextCtrl(m_content, wxID_ANY, wxString(), wxPoint(5, 40), wxSize(200, -1));
    m_content->Layout();
    late->SetFocus();
    EventPump::forMs(50);
    ASSERT_TRUE(CanvasProbes::key("g"));
    EXPECT_EQ(calls("linked"), 0);
    EXPECT_EQ(late->GetValue(), "g");
}
