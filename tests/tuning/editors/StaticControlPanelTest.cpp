/*
 * Tests the row of buttons under a dialog: which ones a set of flags creates, when they are
 * enabled or highlighted, and what a click sets off. The fixture joins a frame, a recording
 * controller and a menu stub to the data manager it inherits. A test makes a panel, changes the
 * link or the typed cell, and usually posts a refresh and runs the event loop, because the panel
 * follows the manager's refreshes as a viewer. Clicks go straight to OnButton; requests to the
 * link are read from receiver.taken. Later tests cover the help frame and the ids of the frames'
 * row.
 */
#include "tuning/editors/StaticControlPanel.h"

#include "tuning/editors/StaticViewersController.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/UserDialogStepIF.h"

#include "ecudata/staticdata/ManagerTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Stands in for the menu with a chain known by name: "first" has no previous dialog, "last" has no
// next one and other names have both.
class MenuSteps : public UserDialogStepIF
{
public:
    void changeToPreviousDialog(const wxString& /*name*/) override {}
    void changeToNextDialog(const wxString& /*name*/) override {}
    bool hasNextDialog(const wxString& name) override { return name != "last"; }
    bool hasPreviousDialog(const wxString& name) override { return name != "first"; }
};

// What the buttons asked of the controller.
class RecordingController : public StaticViewersController
{
public:
    using StaticViewersController::StaticViewersController;
    // The overrides only note their names and do not call the base class, so a click can be
    // checked without starting the real operation.
    void remap() override { calls.push_back("remap"); }
    void openMapper() override { calls.push_back("openMapper"); }
    void startCalibration() override { calls.push_back("startCalibration"); }
    void stopCalibration() override { calls.push_back("stopCalibration"); }
    std::vector<std::string> calls;
};

// A viewer of one cell that the user changed to the typed value.
class TypedCell : public STDataViewerBase
{
public:
    explicit TypedCell(const Symbol& symbol) : m_symbol(symbol) {}
    ~TypedCell() override { detachFromDataMgr(); }
    void update() override {}
    void requestRead() override { m_dataMgr->addPageToRead(m_symbol.m_pageNo); }
    // Puts the typed value into the cell at 0, 0. Tests call it directly to create a change that
    // is still to be sent and burned.
    void storeValues() override { m_dataMgr->setValue(m_symbol, 0, 0, typed); }
    void commitValues() override { m_dataMgr->commitCell(m_symbol, 0, 0); }
    double typed = 0;

private:
    // Held by reference, so the symbol has to live at least as long as the cell.
    const Symbol& m_symbol;
};

class StaticControlPanelTest : public ManagerFixture
{
protected:
    StaticControlPanelTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Engine", wxDefaultPosition, wxSize(700, 200));
        // The controller is built without a frame or manager. It gets the manager here, before a
        // test adds viewers or makes a panel.
        controller.setDataMgr(&manager);
        controller.setDialogManager(&menu);
    }
    ~StaticControlPanelTest() override
    {
        // The viewers are let go before the frame and its panels are destroyed.
        controller.detachViewers();
        // Null when a test has already closed the frame itself.
        if (frame)
            frame->Destroy();
        // Destroying a top-level window only schedules its deletion. Running the event loop
        // completes it while the controller and menu that the panels use still exist.
        EventPump::forMs(10);
    }

    // Each flag is a single bit and is also the id of its button, so 7 gives Refresh, Send and
    // Burn (1 + 2 + 4). The frame owns the panel, so callers do not delete it.
    StaticControlPanel* makePanel(int flags)
    {
        auto* panel = new StaticControlPanel(frame, &controller, &manager, flags);
        frame->Show();
        EventPump::forMs(20);
        return panel;
    }
    static wxButton* button(StaticControlPanel* panel, int id)
    {
        // Gives null when the panel was made without that button, so tests ask only for ids that
        // are among their flags.
        return dynamic_cast<wxButton*>(panel->FindWindow(id));
    }
    // Red background, bold font and a colour other than the normal button face have to go
    // together. A button showing only some of these signs fails here, even where the caller
    // expects it to be plain.
    static bool highlighted(wxButton* b)
    {
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        const bool red = b->GetBackgroundColour() == *wxRED;
        const bool bold = b->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
        EXPECT_EQ(red, bold) << b->GetLabel();
        EXPECT_EQ(red, b->GetBackgroundColour() != face) << b->GetLabel();
        return red && bold;
    }
    // Sets both states of the link; callers follow it with refreshed() when the panel has to take
    // notice.
    void goOnline(bool on)
    {
        manager.setConnected(on);
        manager.setOnline(on);
    }
    // The data manager's refresh of its viewers, as after a read or a change of the link.
    void refreshed()
    {
        // The refresh is only posted here and reaches the panel while the event loop runs.
        manager.postRefresh();
        EventPump::forMs(20);
    }

    wxFrame* frame = nullptr;
    MenuSteps menu;
    // Outlives the controller, as a dialog's controls do.
    TypedCell cell{symbols.scalar("cell", 2, 12)};
    // Declared last, so it is destroyed before the menu and the cell it points to.
    RecordingController controller{nullptr, "Engine"};
};
}

TEST_F(StaticControlPanelTest, ButtonsStandInTheTableOrderWithTheirLabelsTooltipsAndFit)
{
    // 4095 is the sum of the twelve bits from 1 to 2048, so every button is made.
    StaticControlPanel* panel = makePanel(4095);
    struct Row
    {
        int id;
        const char* label;
        const char* tooltip;
        bool exactFit;
    };
    // This is the order in which the children are created, not the order of the bits: 32 follows
    // 8, 128 comes before 64 and 16 stands last.
    const Row rows[] = {
        {1, "Refresh", "Read data from ECU\nHotkey: Alt-R", true},
        {2, "Send", "Send data to ECU\nHotkey: Alt-W", true},
        {4, "Burn", "Burn data to ECU\nHotkey: Alt-B", true},
        {8, "Remap", "", false},
        {32, "Remap", "", false},
        {128, "Import", "", true},
        {64, "Export", "", false},
        {256, "Start Cal.", "", false},
        {512, "Stop Cal.", "", false},
        {1024, "<", "", true},
        {2048, ">", "", true},
        {16, "Close", "", true},
    };
    const wxWindowList& children = panel->GetChildren();
    // Fatal, because the loop takes one row for each child and would run past the table if there
    // were more.
    ASSERT_EQ(children.size(), std::size(rows));
    size_t i = 0;
    for (wxWindow* child : children)
    {
        const Row& row = rows[i++];
        SCOPED_TRACE(row.label);
        auto* b = dynamic_cast<wxButton*>(child);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetId(), row.id);
        EXPECT_EQ(b->GetLabel(), row.label);
        EXPECT_EQ(b->GetToolTipText(), row.tooltip);
        EXPECT_EQ((b->GetWindowStyle() & wxBU_EXACTFIT) != 0, row.exactFit);
    }
    EXPECT_EQ(panel->getName(), "StaticControlPanel");
    // A new panel has to register itself as a viewer, since that is how it hears of refreshes.
    EXPECT_NE(std::find(manager.getViewers().begin(), manager.getViewers().end(), panel), manager.getViewers().end());
}

TEST_F(StaticControlPanelTest, NoFlagsLeaveOnlyTheFixedSpacer)
{
    StaticControlPanel* panel = makePanel(0);
    EXPECT_TRUE(panel->GetChildren().empty());
    const wxSizerItemList& items = panel->getButtonRow()->GetChildren();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items.front()->IsSpacer());
    EXPECT_EQ(items.front()->GetSize(), wxSize(10, 10));
    EXPECT_EQ(items.front()->GetProportion(), 0);
}

TEST_F(StaticControlPanelTest, StepButtonsSitBetweenStretchSpacersBeforeClose)
{
    StaticControlPanel* panel = makePanel(1 | 1024 | 2048 | 16);
    std::vector<std::string> layout;
    // Turns the row into words: a button gives its label, and a spacer is told apart by its
    // proportion, which is above zero only when it stretches.
    for (wxSizerItem* item : panel->getButtonRow()->GetChildren())
    {
        if (item->IsWindow())
            layout.push_back(item->GetWindow()->GetLabel().ToStdString());
        else
            layout.push_back(item->GetProportion() > 0 ? "stretch" : "fixed");
    }
    EXPECT_EQ(layout, (std::vector<std::string>{"Refresh", "stretch", "<", ">", "stretch", "Close", "fixed"}));
    // Close ends at the right edge, before the fixed spacer.
    frame->SetSize(wxSize(800, 120));
    frame->Layout();
    panel->SetSize(frame->GetClientSize());
    panel->Layout();
    // GetRight is the last pixel inside the button, so 1 is added to reach its edge and 10 for the
    // fixed spacer. In a panel 800 wide, Close ends at pixel 789.
    EXPECT_EQ(button(panel, 16)->GetRect().GetRight() + 1 + 10, panel->GetClientSize().GetWidth());
    // A gap of more than 10 after Refresh shows that the first stretch spacer really took up free
    // width.
    EXPECT_GT(button(panel, 1024)->GetPosition().x, button(panel, 1)->GetRect().GetRight() + 10);
}

TEST_F(StaticControlPanelTest, StepButtonsFollowTheMenuAtCreationOnly)
{
    const struct
    {
        const char* dialog;
        bool previous;
        bool next;
    } cases[] = {{"first", false, true}, {"middle", true, true}, {"last", true, false}};
    for (const auto& c : cases)
    {
        // Has to be set before the panel is made, because the step buttons look up their
        // neighbours by this name at that moment.
        controller.m_dialogName = c.dialog;
        StaticControlPanel* panel = makePanel(1024 | 2048);
        EXPECT_EQ(button(panel, 1024)->IsEnabled(), c.previous) << c.dialog;
        EXPECT_EQ(button(panel, 2048)->IsEnabled(), c.next) << c.dialog;
        // Under this name both steps would be possible. The button for the previous dialog must
        // keep its first state after a refresh, so for "first" it stays off.
        controller.m_dialogName = "middle";
        refreshed();
        EXPECT_EQ(button(panel, 1024)->IsEnabled(), c.previous) << c.dialog;
        panel->Destroy();
    }
}

TEST_F(StaticControlPanelTest, RefreshStaysOffUntilTheNextRefreshOfTheViewers)
{
    // The cell gives the controller something to read; its requestRead names the page.
    controller.addViewer(&cell);
    StaticControlPanel* panel = makePanel(7);
    wxButton* refresh = button(panel, 1);
    // Online the read goes to the link and is not answered here.
    goOnline(true);
    wxCommandEvent click(wxEVT_BUTTON, 1);
    panel->OnButton(click);
    EventPump::forMs(30);
    EXPECT_FALSE(refresh->IsEnabled());
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(receiver.taken.empty());
    EXPECT_EQ(receiver.taken.back().kind, "read");
    // The link drops: whoever notices refreshes the viewers, and Refresh comes back.
    goOnline(false);
    refreshed();
    EXPECT_TRUE(refresh->IsEnabled());

    // Offline the restore posts its refresh at once.
    panel->OnButton(click);
    // The refresh that follows an offline click is only posted, so the button is still off here
    // and comes back once events have run.
    EXPECT_FALSE(refresh->IsEnabled());
    EventPump::forMs(30);
    EXPECT_TRUE(refresh->IsEnabled());
}

TEST_F(StaticControlPanelTest, ReadThatNeverEndsGivesRefreshBackAfterTheTimeout)
{
    controller.addViewer(&cell);
    StaticControlPanel* panel = makePanel(7);
    // Shorter than the default wait of a test would allow for: at 50 ms the button must still be
    // off, and then it must come back without any refresh having been posted.
    panel->setRefreshTimeout(200);
    goOnline(true);
    wxCommandEvent click(wxEVT_BUTTON, 1);
    LogCapture log;
    panel->OnButton(click);
    EventPump::forMs(50);
    EXPECT_FALSE(button(panel, 1)->IsEnabled());
    // Returns as soon as the button is enabled; 5000 ms is only the limit for a slow machine.
    EXPECT_TRUE(EventPump::until([&] { return button(panel, 1)->IsEnabled(); }, 5000));
    EXPECT_EQ(log.countContaining("no refresh after the read"), 1u);

    // A refresh in time stops the clock: no second enabling, no log line.
    panel->OnButton(click);
    refreshed();
    EXPECT_TRUE(button(panel, 1)->IsEnabled());
    // Waits twice the timeout of 200 ms, so a clock left running would have added a second log
    // line by now.
    EventPump::forMs(400);
    EXPECT_EQ(log.countContaining("no refresh after the read"), 1u);
}

TEST_F(StaticControlPanelTest, PendingSendAndBurnTurnRedAndBoldUntilDone)
{
    controller.addViewer(&cell);
    StaticControlPanel* panel = makePanel(7);
    wxButton* send = button(panel, 2);
    wxButton* burn = button(panel, 4);
    goOnline(true);
    refreshed();
    // Online with nothing changed, the buttons can be used but stay plain.
    EXPECT_TRUE(send->IsEnabled());
    EXPECT_FALSE(highlighted(send));
    EXPECT_FALSE(highlighted(burn));

    cell.typed = 5;
    // One stored change is pending for both steps: it has to be sent and then burned.
    cell.storeValues();
    refreshed();
    EXPECT_TRUE(highlighted(send));
    EXPECT_TRUE(highlighted(burn));

    wxCommandEvent sendClick(wxEVT_BUTTON, 2);
    panel->OnButton(sendClick);
    // The read-back's answer refreshes the viewers.
    refreshed();
    // Sending settles only the first step, so Burn stays red until the burn click below.
    EXPECT_FALSE(highlighted(send));
    EXPECT_TRUE(highlighted(burn));

    wxCommandEvent burnClick(wxEVT_BUTTON, 4);
    panel->OnButton(burnClick);
    EventPump::forMs(20);
    EXPECT_FALSE(highlighted(send));
    EXPECT_FALSE(highlighted(burn));
    EXPECT_EQ(receiver.taken.back().kind, "burn");

    // A change again, then the link goes: both off and plain.
    cell.typed = 6;
    cell.storeValues();
    refreshed();
    // Fatal, since the checks after the link drops would prove nothing if the highlight had not
    // been there before.
    ASSERT_TRUE(highlighted(send));
    goOnline(false);
    refreshed();
    EXPECT_FALSE(send->IsEnabled());
    EXPECT_FALSE(burn->IsEnabled());
    EXPECT_FALSE(highlighted(send));
    EXPECT_FALSE(highlighted(burn));
}

TEST_F(StaticControlPanelTest, ConnectedButNotOnlineKeepsSendAndBurnOff)
{
    StaticControlPanel* panel = makePanel(7);
    // Connected alone is not enough for Send and Burn; they also need the online state. Refresh
    // does not.
    manager.setConnected(true);
    refreshed();
    EXPECT_FALSE(button(panel, 2)->IsEnabled());
    EXPECT_FALSE(button(panel, 4)->IsEnabled());
    EXPECT_TRUE(button(panel, 1)->IsEnabled());
}

TEST_F(StaticControlPanelTest, OtherButtonsReachTheirOperations)
{
    StaticControlPanel* panel = makePanel(8 | 32 | 64 | 256 | 512);
    LogCapture log;
    // Five clicks but four recorded calls: 64, Export, is not among the operations the recording
    // controller notes.
    for (int id : {8, 32, 64, 256, 512})
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        panel->OnButton(click);
    }
    EXPECT_EQ(controller.calls,
              (std::vector<std::string>{"remap", "openMapper", "startCalibration", "stopCalibration"}));
    EXPECT_EQ(log.countContaining("StaticControlPanel::OnButton() Start Clalibration()"), 1u);
}

TEST_F(StaticControlPanelTest, CloseClosesTheFrame)
{
    StaticControlPanel* panel = makePanel(16);
    bool closing = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closing = true;
        // A close that can be vetoed gives other handlers the chance to refuse it, as when the
        // user closes the window.
        EXPECT_TRUE(event.CanVeto());
        // Skipping the event lets the default handling go on and destroy the frame.
        event.Skip();
    });
    LogCapture log;
    wxCommandEvent click(wxEVT_BUTTON, 16);
    panel->OnButton(click);
    EXPECT_TRUE(closing);
    EXPECT_EQ(log.countContaining("OnButton"), 1u);
    EventPump::forMs(20);
    // The close has already destroyed the frame, so the fixture's destructor must not do it again.
    frame = nullptr;
}

TEST_F(StaticControlPanelTest, DestroyedPanelLeavesTheDataManager)
{
    StaticControlPanel* panel = makePanel(7);
    panel->Destroy();
    EventPump::forMs(10);
    EXPECT_TRUE(manager.getViewers().empty());
    // With the panel gone, a refresh must not reach it; a pointer left behind in the manager would
    // be used here.
    refreshed();
}

TEST(StaticViewersControllerHelpTest, F1TogglesTheHelpFrameAndAnEmptyTopicDoesNothing)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Engine");
    frame->Show();
    EventPump::forMs(20);
    // Counts the help windows by their title among the frame's children, so both a missing and a
    // doubled one would show.
    const auto helpFrames = [frame] {
        int count = 0;
        for (wxWindow* child : frame->GetChildren())
            count += child->GetLabel() == "Engine Help" ? 1 : 0;
        return count;
    };

    StaticViewersController noTopic(frame, wxString());
    noTopic.showHelp();
    EXPECT_EQ(helpFrames(), 0);
    StaticViewersController noParent(nullptr, "Engine");
    // Without a parent there is no frame to look into; the call only has to return.
    noParent.showHelp();

    StaticViewersController controller(frame, "Engine");
    controller.showHelp();
    EventPump::forMs(20);
    EXPECT_EQ(helpFrames(), 1);
    EXPECT_TRUE(HelpHelper::isContextHelpShown());
    // The same call closes the help that the first one opened, and the shared shown state must
    // follow.
    controller.showHelp();
    EventPump::forMs(20);
    EXPECT_EQ(helpFrames(), 0);
    EXPECT_FALSE(HelpHelper::isContextHelpShown());
    frame->Destroy();
    EventPump::forMs(10);
}

// What a new panel's owner sees once it has the buttons brought up to date, without waiting
// for the data manager's next refresh.
TEST_F(StaticControlPanelTest, UpdatingTheButtonsFollowsTheLinkAtOnce)
{
    // Send and Burn are on only with connected and online both set, and red only when a change is
    // pending as well. The fourth row, online without connected, must leave them off.
    const struct
    {
        bool connected, online, changed;
        bool sendBurnOn, sendRed;
    } cases[] = {
        {false, false, false, false, false},
        {true, true, false, true, false},
        // Changes stay pending from here on.
        {true, false, true, false, false},
        {false, true, true, false, false},
        {true, true, true, true, true},
    };
    controller.addViewer(&cell);
    int typed = 20;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.connected << c.online << c.changed);
        StaticControlPanel* panel = makePanel(7);
        manager.setConnected(c.connected);
        manager.setOnline(c.online);
        if (c.changed)
        {
            // Counts up from 20, so each stored value differs from the one before: 21, 22, then
            // 23.
            cell.typed = ++typed;
            cell.storeValues();
        }
        // Switched off by hand, so the check below shows that updateButtons turns Refresh on
        // again.
        panel->enableButton(1, false);
        // No events run between the change of the link and the checks, so what they see comes from
        // this call and not from a posted refresh.
        panel->updateButtons();
        EXPECT_TRUE(button(panel, 1)->IsEnabled());
        EXPECT_EQ(button(panel, 2)->IsEnabled(), c.sendBurnOn);
        EXPECT_EQ(button(panel, 4)->IsEnabled(), c.sendBurnOn);
        EXPECT_EQ(highlighted(button(panel, 2)), c.sendRed);
        EXPECT_EQ(highlighted(button(panel, 4)), c.sendRed);
        panel->Destroy();
        EventPump::forMs(10);
        // The next panel is then made with the link down, and its buttons have to change through
        // updateButtons.
        manager.setConnected(false);
        manager.setOnline(false);
    }
}

// A button of the frames' row is found by its id: with an id of its own among theirs, the row
// found itself for the button it lacked.
TEST(UserDialogFrameRowTest, TheRowsIdIsNoButtonsId)
{
    // The button ids are single bits, so doubling steps from one to the next, from Refresh through
    // to Next.
    for (int id = StaticControlPanel::BUTTON_REFRESH; id <= StaticControlPanel::BUTTON_NEXT; id <<= 1)
        EXPECT_NE(UserDialogFrameBase::controlPanelId(), id) << id;
}
