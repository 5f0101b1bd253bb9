/*
 * Puts the raw and the advanced logging tool on a real tool bar and checks picture, help text and
 * enabled state after clicks and log events. A controller made for the tests goes to both tools
 * through the layout handler under code 13. A click makes a tool call one of the controller's
 * toggle methods, which sets the shared writer flag and queues a log event. The tools change their
 * look when that event is delivered, so the tests pump the event loop before they check it. Right
 * clicks open information dialogs, which recorders answer so that no test waits for a user.
 */
#include "shell/toolbars/FrameLayoutHandler.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/QTPreferencesIni.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "foundation/events/ECULogEvent.h"
#include "shell/gui/WorkingDirDb.h"
#include "shell/toolbars/TbTbIsAdvLogging.h"
#include "shell/toolbars/TbTbIsLogging.h"

#include "ToolBarFrame.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/ToolIcons.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

namespace
{
// The controller as the tools see it: one writer flag for both recordings, and a log event
// posted to itself after every switch, as the application controller does.
class LogSwitchController : public wxEvtHandler, public QuorTuneControllerIF
{
public:
    void startDevice(bool) override {}
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
    bool isLogging() const override { return writer; }
    bool isAdvancedLogging() const override { return writer; }
    // The writer flag changes at once, but the event is only queued. Until the event loop runs,
    // the flag is new while the tools still show the old state.
    void toggleLogging(bool start) override
    {
        rawCalls.push_back(start);
        writer = start;
        post(start ? 1 : 0, false);
    }
    // Starting posts state 1 with the advanced mark, stopping posts state 0 without it. The stop
    // event is therefore the same as the one from toggleLogging(false), and the tools cannot tell
    // from it which log ended.
    void toggleAdvancedLogging(bool start) override
    {
        advancedCalls.push_back(start);
        writer = start;
        post(start ? 1 : 0, start);
    }
    // AddPendingEvent queues a copy, so the local event may go out of scope here. The handlers run
    // later, from the event loop.
    void post(int state, bool advanced)
    {
        ECULogEvent event;
        event.setState(state);
        event.setAdvanced(advanced);
        AddPendingEvent(event);
    }

    // Public, so that a test can change the flag without a toggle call and therefore without an
    // event.
    bool writer = false;
    std::vector<bool> rawCalls;
    std::vector<bool> advancedCalls;
};

// Answers the information dialog at once and keeps the text of its text control.
class DialogTextRecorder : public wxModalDialogHook
{
public:
    // The hook works from here to the destructor, so a recorder has to exist before the click that
    // opens the dialog.
    DialogTextRecorder() { Register(); }
    ~DialogTextRecorder() override { Unregister(); }
    std::vector<wxString> titles;
    std::vector<wxString> texts;

protected:
    // A result other than wxID_NONE keeps the dialog from being shown and becomes the result of
    // its ShowModal().
    int Enter(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle());
        // Looks at direct children only. A text control inside a nested panel would leave texts
        // empty, which the size check in the test reports.
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            {
                texts.push_back(text->GetValue());
                EXPECT_FALSE(text->IsEditable());
                EXPECT_TRUE(text->IsMultiLine());
            }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Takes the expected image itself, at whatever size, whereas the fixture's shows() is tied to the
// bitmap size of the main bar.
bool same(const wxBitmap& bitmap, const wxImage& expected)
{
    return sameImage(bitmap.ConvertToImage(), expected);
}

class LoggingToolsTest : public ::testing::Test, protected ToolBarFrame
{
protected:
    void SetUp() override
    {
        copyProgramToolPictures();
        openBar("logging tools", wxSize(400, 120), size, wxTB_FLAT | wxTB_HORIZONTAL);
        // The cast gives null both when no tool is created and when it is of another class. The
        // assertion below catches either case, and the test body then does not run.
        raw = dynamic_cast<TbTbIsLogging*>(layout->createTool(toolBar, "isLogging", "", 11));
        advanced = dynamic_cast<TbTbIsAdvLogging*>(layout->createTool(toolBar, "isAdvLogging", "", 12));
        ASSERT_TRUE(raw && advanced);
        // A wxToolBar takes up added tools in Realize(), so this has to follow the creation of
        // both.
        toolBar->Realize();
        frame->Show();
        EventPump::forMs(30);
    }
    void TearDown() override { closeBar(); }
    // Goes through the layout handler, so one call reaches both tools. Tests that need the answer
    // of a single tool call its SendObject() directly.
    void handOver(wxObject* object) { layout->SendObject(13, object, wxEmptyString); }
    bool shows(QuorToolBarToolBase* tool, const char* picture) const { return ToolBarFrame::shows(tool, picture, size); }
    bool showsWhenDisabled(QuorToolBarToolBase* tool, const char* picture) const
    {
        return ToolBarFrame::showsWhenDisabled(tool, picture, size);
    }

    // Bitmap size of the bar, and the size at which the pictures are compared, also for files with
    // 48 in their name.
    const int size = 32;
    SettingsDir dir;
    TbTbIsLogging* raw = nullptr;
    TbTbIsAdvLogging* advanced = nullptr;
};
} // namespace

TEST_F(LoggingToolsTest, BothToolsStartOffWithTheirTextsAndTakeTheirDisabledPictureWithTheController)
{
    EXPECT_TRUE(shows(raw, "tbIsLogging48-false.png"));
    EXPECT_TRUE(shows(advanced, "tbIsAdvLogging48-false.png"));
    // The tools spell their texts differently, "Off" against "OFF". Each spelling is pinned here,
    // so one shared text for both would fail.
    EXPECT_EQ(help(raw), "Logging is Off");
    EXPECT_EQ(help(advanced), "Logging is OFF");
    EXPECT_EQ(longHelp(raw), "On/Off the raw log");
    EXPECT_EQ(longHelp(advanced), "Advanced log ON/OFF");

    LogSwitchController controller;
    handOver(&controller);
    EXPECT_EQ(raw->getController(), &controller);
    EXPECT_EQ(advanced->getController(), &controller);
    EXPECT_TRUE(showsWhenDisabled(raw, "tbIsLogging48-disabled.png"));
    EXPECT_TRUE(showsWhenDisabled(advanced, "tbIsAdvLogging48-disabled.png"));
}

// At 16 pixels the raw tool is compared with tbIsLogging-false.png, a file without 48 in its name,
// while the advanced tool is compared with its 48 picture brought down to 16.
TEST_F(LoggingToolsTest, SmallBarsTakeTheRawToolsSmallPictureAndScaleTheAdvancedOnes)
{
    wxToolBar* small = new wxToolBar(frame, wxID_ANY);
    small->SetToolBitmapSize(wxSize(16, 16));
    QuorToolBarToolBase* smallRaw = layout->createTool(small, "isLogging", "", 21);
    QuorToolBarToolBase* smallAdvanced = layout->createTool(small, "isAdvLogging", "", 22);
    small->Realize();
    EXPECT_TRUE(same(small->FindById(smallRaw->getToolId())->GetNormalBitmap(), toolIconAt("tbIsLogging-false.png", 16)));
    EXPECT_TRUE(same(small->FindById(smallAdvanced->getToolId())->GetNormalBitmap(),
                     toolIconAt("tbIsAdvLogging48-false.png", 16)));
}

TEST_F(LoggingToolsTest, EachLogEventReachesBothToolsWhoeverSwitched)
{
    LogSwitchController controller;
    // Bound first, so it runs after both tools: it sees an event only when both passed it on.
    int seenBehind = 0;
    // Skip() lets the search for handlers go on. The tools have to do the same, or this counter
    // stays behind and the wait below runs into its limit of 3000 ms.
    controller.Bind(wxEVT_ECU_LOG, [&](ECULogEvent& e) { ++seenBehind; e.Skip(); });
    handOver(&controller);
    struct Step
    {
        // State 1 means that a log runs and 0 that none does; the flag below says whether it is
        // the advanced one.
        int state;
        bool advanced;
        const char* rawHelp;
        bool rawEnabled;
        const char* rawPicture;
        const char* advancedHelp;
        bool advancedEnabled;
        const char* advancedPicture;
    };
    // The raw log on, off, the advanced log on, off, then a log the controller restarts.
    const Step steps[] = {
        {1, false, "Logging is On", true, "tbIsLogging48-true.png", "Disabled because normal log is activated", false,
         "tbIsAdvLogging48-false.png"},
        {0, false, "Logging is Off", true, "tbIsLogging48-false.png", "Logging is OFF", true,
         "tbIsAdvLogging48-false.png"},
        {1, true, "Disabled because advanced logging is activated", false, "tbIsLogging48-false.png", "Logging is ON",
         true, "tbIsAdvLogging48-true.png"},
        {0, false, "Logging is Off", true, "tbIsLogging48-false.png", "Logging is OFF", true,
         "tbIsAdvLogging48-false.png"},
        {1, false, "Logging is On", true, "tbIsLogging48-true.png", "Disabled because normal log is activated", false,
         "tbIsAdvLogging48-false.png"},
        {0, false, "Logging is Off", true, "tbIsLogging48-false.png", "Logging is OFF", true,
         "tbIsAdvLogging48-false.png"},
    };
    int index = 0;
    for (const Step& step : steps)
    {
        // The index is raised here, so the trace counts from 0 while the wait below uses the
        // number of events posted so far: the first step is traced as 0 and waits for seenBehind
        // to reach 1.
        SCOPED_TRACE(index++);
        controller.post(step.state, step.advanced);
        ASSERT_TRUE(EventPump::until([&] { return seenBehind == index; }, 3000));
        EXPECT_EQ(help(raw), step.rawHelp);
        // A running log locks the tool of the other one: {1, true} disables the raw tool and
        // leaves it with its off picture, and {0, false} enables both again.
        EXPECT_EQ(enabled(raw), step.rawEnabled);
        EXPECT_TRUE(shows(raw, step.rawPicture));
        EXPECT_EQ(help(advanced), step.advancedHelp);
        EXPECT_EQ(enabled(advanced), step.advancedEnabled);
        EXPECT_TRUE(shows(advanced, step.advancedPicture));
    }
    // Six posts and six arrivals: taking an event makes neither tool switch the controller, which
    // would post another one.
    EXPECT_EQ(seenBehind, 6);
    EXPECT_EQ(longHelp(raw), "On/Off the raw log") << "the long help never changes";
}

TEST_F(LoggingToolsTest, ClicksToggleAgainstTheWriterAndTheLookWaitsForTheEvents)
{
    LogSwitchController controller;
    handOver(&controller);
    int events = 0;
    // Bound after the tools, so this handler runs before them and Skip() is what lets the event
    // reach them. They are done when a wait returns, because the handlers of one event run in a
    // single dispatch.
    controller.Bind(wxEVT_ECU_LOG, [&](ECULogEvent& e) { ++events; e.Skip(); });
    click(raw);
    EXPECT_EQ(controller.rawCalls, (std::vector<bool>{true}));
    EXPECT_EQ(help(raw), "Logging is Off") << "nothing before the event";
    EXPECT_TRUE(shows(raw, "tbIsLogging48-false.png"));
    // The second click comes before the event and follows the writer, not the picture.
    click(raw);
    EXPECT_EQ(controller.rawCalls, (std::vector<bool>{true, false}));
    // The two events arrive in order, on and then off. The raw tool ends at off, and the advanced
    // tool, locked by the first event, is free again.
    ASSERT_TRUE(EventPump::until([&] { return events == 2; }, 3000));
    EXPECT_EQ(help(raw), "Logging is Off");
    EXPECT_TRUE(enabled(advanced));

    // A writer already running (the other log started it) is switched off by a click.
    controller.writer = true;
    // The flag was set without an event, so the tool still looks off, yet the click asks for a
    // stop.
    click(advanced);
    EXPECT_EQ(controller.advancedCalls, (std::vector<bool>{false}));
    controller.writer = false;
    click(advanced);
    EXPECT_EQ(controller.advancedCalls, (std::vector<bool>{false, true}));
    // Two events come from the raw clicks and two from the advanced ones. The last is state 1 with
    // the advanced mark, which locks the raw tool.
    ASSERT_TRUE(EventPump::until([&] { return events == 4; }, 3000));
    EXPECT_EQ(help(advanced), "Logging is ON");
    EXPECT_FALSE(enabled(raw));
}

TEST_F(LoggingToolsTest, WithoutAControllerClicksOnlyLog)
{
    LogCapture log;
    click(raw);
    click(advanced);
    // The raw tool's message is matched as a whole, the advanced tool's in two pieces around what
    // follows "in line:".
    EXPECT_EQ(log.count("TbTbIsLogging::OnTool m_QuorTuneController is NULL"), 1u);
    EXPECT_TRUE(log.countContaining("TbTbIsAdvLogging::OnTool() in line:") > 0);
    EXPECT_TRUE(log.countContaining(" QuorTuneController is NULL") > 0);

    // An object of another class: logged, refused, and still no controller.
    wxObject stranger;
    EXPECT_FALSE(raw->SendObject(13, &stranger, wxEmptyString));
    EXPECT_FALSE(advanced->SendObject(13, &stranger, wxEmptyString));
    EXPECT_FALSE(raw->SendObject(13, nullptr, wxEmptyString));
    // The cast fails for the stranger and for the null pointer alike, which makes two messages
    // from the raw tool.
    EXPECT_EQ(log.count("TbTbIsLogging::SendObject() dynamic_cast failed!"), 2u);
    EXPECT_TRUE(log.countContaining("TbTbIsAdvLogging::SendObject() in line:") > 0);
    EXPECT_TRUE(log.countContaining("dynamic_cast failed") > 0);
    EXPECT_EQ(raw->getController(), nullptr);
    EXPECT_TRUE(raw->SendObject(15, &stranger, wxEmptyString)) << "other codes are not its business";
    click(raw);
    // The capture spans the whole test, so this click raises the count from 1 to 2.
    EXPECT_EQ(log.count("TbTbIsLogging::OnTool m_QuorTuneController is NULL"), 2u);
}

TEST_F(LoggingToolsTest, ADestroyedToolNoLongerHearsTheController)
{
    LogSwitchController controller;
    handOver(&controller);
    layout->Clear();
    // A handler left bound would take the event (and touch the destroyed tool).
    ECULogEvent event;
    event.setState(1);
    // ProcessEvent dispatches at once, so no pumping is needed before the result is checked.
    EXPECT_FALSE(controller.ProcessEvent(event));
}

TEST_F(LoggingToolsTest, TheRawRightClickNamesTheWorkingDirectory)
{
    WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
    const wxString working = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "logs-here";
    wxFileName::Mkdir(working, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WorkingDirDb::setWorkingDir(working);
    DialogTextRecorder dialogs;
    click(raw, wxEVT_COMMAND_TOOL_RCLICKED);
    ASSERT_EQ(dialogs.titles, (std::vector<wxString>{"Information about logging"}));
    // Ends the test unless there is exactly one text, because texts[0] is read next.
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(dialogs.texts[0], "Current working directory is " + working +
                                    "\n\nIn File menu you can change it. QUOR logfiles are sorted into different "
                                    "directories based on the used ECUs");
    EXPECT_EQ(TbTbIsLogging::informationText(""),
              "Current working directory is \n\nIn File menu you can change it. QUOR logfiles are sorted into "
              "different directories based on the used ECUs");
}

TEST_F(LoggingToolsTest, TheAdvancedRightClickExplainsTheStoredSetting)
{
    const wxString full = "Current setting is 'Save the full buffer to log'\n"
                          "In this case all data recorded since you have started QuorTune, will be written out.\n"
                          "WARNING: It may result huge logfiles";
    const wxString fromIndex = "Current setting is 'Save buffer only from last saved index'\n"
                               "In this case only the unsaved buffer will be written out.";
    const wxString plain = "Current setting is 'Save log only when ECU Log icon is ON'\n"
                           "In this case this button acts like the normal LOG button:\n"
                           "log will be saved only when the button state is ON";
    struct Case
    {
        long stored; // -1: none stored
        wxString text;
    };
    // Just 1 and 2 have texts of their own; 0, 3 and a missing entry all give the plain one.
    const Case cases[] = {{-1, plain}, {0, plain}, {1, full}, {2, fromIndex}, {3, plain}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Each case has its own file, from prefs0.ini for -1 to prefs4.ini for 3, so a value
        // stored by one case cannot turn up in another.
        QTPreferencesIni store(SettingsDir::configDir() + wxString::Format("prefs%ld.ini", c.stored + 1));
        if (c.stored >= 0)
            store.setLong("quorlogpreferences", c.stored);
        QTPreferencesBase::setGlobal(&store);
        // A new recorder for each pass, so a size of 1 below means one box for this click.
        ModalRecorder boxes;
        click(advanced, wxEVT_COMMAND_TOOL_RCLICKED);
        // Cleared before the assertions: ASSERT_EQ can leave the test early, and the store is
        // destroyed at the end of each pass.
        QTPreferencesBase::setGlobal(nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, c.text);
        EXPECT_EQ(boxes.shown[0].caption, "Information");
        EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
    }
    // Right clicks need no controller and switch nothing.
    EXPECT_EQ(help(advanced), "Logging is OFF");
}
