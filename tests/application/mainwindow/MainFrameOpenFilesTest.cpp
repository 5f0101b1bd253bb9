/*
 * Drives the main window through the ways a user can open a log, configuration or trigger log, and
 * checks what each leaves behind: status fields, menu marks, recent lists, working folder, viewers
 * and device events. The fixture builds a real window over a settings tree and file folder of its
 * own, while a modal hook stands in for the user and a second handler records events on their way
 * to the tool bars. Logs are read asynchronously, so a test pumps events until a condition holds
 * before it checks the result. Offline state reads 0 for the live ECU, 1 for a log and 2 for a
 * configuration throughout. A derived fixture adds a simulated ECU for the questions asked while
 * online, and two plain tests show the choice dialog and the file browser without the hook.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "application/app/QuorTuneCore.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/DirHelper.h"
#include "tools/configtransfer/ConfigSwitchAdvancedUploadDialog.h"
#include "tools/configtransfer/FirmwareConfigManager.h"
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "tools/filebrowser/FileOpenDlg.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "tools/filebrowser/QuickAnalyze.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "tools/filebrowser/FileDialogSettingsSQL.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogManager.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "ecusim/EcuSimServer.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/ShownMainFrame.h"
#include "support/SimulatedK5.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/UserLogLines.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/evtloop.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Answers every modal dialog without showing it and records what it would have shown. The
// answer function gets the dialog; wxID_NONE from it (or no function) cancels.
class Modals : public wxModalDialogHook
{
public:
    // What one dialog would have presented. Message and buttons are filled only for the message
    // box classes that Enter() recognises, so a file dialog leaves just its title here.
    struct Shown
    {
        wxString title;
        wxString message;
        std::vector<wxString> buttons;
    };
    using Answer = std::function<int(wxDialog*)>;

    // Registration makes the hook see the modal dialogs opened from here on, so the object must
    // exist before the window is built and must unregister before it dies.
    Modals() { Register(); }
    ~Modals() override { Unregister(); }

    // The answer stays in force until it is replaced, also for dialogs of later steps. Passing
    // nullptr empties it, and dialogs are cancelled again.
    void answer(Answer how) { m_answer = std::move(how); }
    std::vector<wxString> messages() const
    {
        std::vector<wxString> out;
        for (const Shown& s : shown)
            out.push_back(s.message);
        return out;
    }
    // Counts by the beginning of the message, so a test can name a stable first sentence and
    // ignore the text that follows it.
    size_t countMessage(const wxString& start) const
    {
        return static_cast<size_t>(std::count_if(shown.begin(), shown.end(),
                                                 [&](const Shown& s) { return s.message.StartsWith(start); }));
    }

    std::vector<Shown> shown;

protected:
    // wxWidgets calls this from ShowModal() before the dialog appears. Any result other than
    // wxID_NONE becomes the result of ShowModal() and the dialog is not shown, which keeps a test
    // from blocking on input.
    int Enter(wxDialog* dialog) override
    {
        Shown seen;
        seen.title = dialog->GetTitle();
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
        {
            seen.message = box->getMessage();
            seen.buttons = CanvasDialogSupport::buttonLabelsOf(box);
        }
        else if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            seen.message = box->GetMessage();
        // Recorded before the answer runs: an answer may itself cause another dialog, and the list
        // then still holds them in the order in which they were opened.
        shown.push_back(seen);
        const int result = m_answer ? m_answer(dialog) : wxID_NONE;
        // wxID_NONE would tell wxWidgets to show the dialog after all, so it is turned into
        // wxID_CANCEL here.
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    // Pure virtual in the base class, so it needs a body. With Enter() answering each dialog
    // itself, there is nothing to undo.
    void Exit(wxDialog*) override {}

private:
    Answer m_answer;
};

// The file dialog answered with the path, as the user would choose it.
int chooseFile(wxDialog* dialog, const wxString& path)
{
    // Any dialog that is not a file dialog gets wxID_NONE, which the hook turns into a cancel. An
    // unexpected question is therefore declined rather than confirmed by accident.
    auto* files = dynamic_cast<wxFileDialog*>(dialog);
    return files ? answerFileChooser(files, path) : wxID_NONE;
}

// The device events that reach the layout handler.
class ToolBarEvents : public wxEvtHandler
{
public:
    // Listens on the handler without owning it. The handler must outlive this object because the
    // destructor unbinds from it, which is why the fixture drops the recorder before it destroys
    // the window.
    explicit ToolBarEvents(FrameLayoutHandler* handler) : m_handler(handler)
    {
        m_handler->Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &ToolBarEvents::onEvent, this);
    }
    ~ToolBarEvents() override { m_handler->Unbind(wxEVT_QUOR_DEVICE_CONTROLLER, &ToolBarEvents::onEvent, this); }
    // Counts only the stop notices whose page count and page index are both -1. A stop event that
    // carries page numbers is recorded in events but not counted here.
    size_t stopped() const
    {
        return static_cast<size_t>(std::count_if(events.begin(), events.end(), [](const Seen& e) {
            return e.id == QuorDeviceControllerEvent::QDC_EVENT_STOPPED && e.pageCount == -1 && e.pageIndex == -1;
        }));
    }

    struct Seen
    {
        int id;
        int pageCount;
        int pageIndex;
    };
    std::vector<Seen> events;

private:
    void onEvent(QuorDeviceControllerEvent& event)
    {
        events.push_back({event.GetId(), event.getPageCount(), event.getPageIndex()});
        // Without Skip() the event would end here and the layout handler's own processing would
        // not run, so the recorder would change the behaviour it watches.
        event.Skip();
    }
    FrameLayoutHandler* m_handler;
};

wxString fixture(const char* relative)
{
    return wxString(TestPaths::dataDir()) + "/" + relative;
}

// Compares through wxFileName, so that a trailing separator on just one of the two paths makes no
// difference.
bool sameFolder(const wxString& a, const wxString& b)
{
    return wxFileName::DirName(a).SameAs(wxFileName::DirName(b));
}

// The window under test with its surroundings. Members are destroyed in reverse order, but
// TearDown() has closed the window by then, so it never outlives the modal hook, the file folder
// or the settings tree declared here.
class MainFrameOpenFilesTest : public ::testing::Test
{
protected:
    // Runs before build(), so both descriptions lie in place when the window starts to look for
    // them. The members are already constructed at this point, including the settings tree.
    MainFrameOpenFilesTest()
    {
        // The configuration files name this version; its description is installed.
        const wxString header = DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_" +
                                FirmwareIdentityPersona::kEcuVersion + "/global.h";
        // wxPATH_MKDIR_FULL also creates the missing parents; the fresh settings tree need not
        // have a description folder yet.
        wxFileName::Mkdir(wxFileName(header).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(header, "#define QUOR_HEADER 1\n");
        // The logs name 1.4.0: a description of it is there, or the window refuses them.
        TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.4.0.ini",
                           "[MegaTune]\nsignature = \"K5 test\"\n");
    }
    // Starts the window; a test that wants a second start calls closeFrame() first. The gps
    // section is appended on a new line, so the settings passed in may end without a line break.
    void build(const wxStringToStringHashMap& options = wxStringToStringHashMap(), const std::string& settings = "")
    {
        frame = showMainFrame(settings + "\n[gps]\nenabled=0\n", options);
        // The recorder starts with the finished window and is never cleared, so stopped() counts
        // over the whole life of that window.
        toolBar = std::make_unique<ToolBarEvents>(frame->getFrameLayoutHandler());
    }
    // Ends the window and anything it opened. A second call does nothing because frame is null by
    // then, so a test may close early and still leave TearDown() to call this again.
    void closeFrame()
    {
        if (!frame)
            return;
        // Goes first: its destructor unbinds from the layout handler, which belongs to the window
        // about to be destroyed.
        toolBar.reset();
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        // Separate viewers end themselves once their frames are gone.
        EXPECT_TRUE(EventPump::until([] { return QuorTuneCore::getLiveCount() == 0; }, 5000));
        frame = nullptr;
    }
    void TearDown() override
    {
        closeFrame();
        // The configuration data is global to the process. Dropping it keeps a state such as
        // setLoaded(true) in one test from reaching the next.
        MTConfigData::destroyGlobal();
    }

    // A log that the reader takes, under the given name in the files folder.
    wxString logFile(const wxString& name)
    {
        const wxString path = files.file(name);
        wxCopyFile(fixture("device/v2_40_blocks.quorlog"), path);
        return path;
    }
    // The same log with a firmware version in its header, which the file browser lists by.
    wxString versionedLogFile(const wxString& name)
    {
        // Overwrites bytes instead of inserting them: the key is 14 characters long and replaces
        // 14 bytes starting at the first zero byte, so the file keeps its length and what follows
        // keeps its offset. With the first zero at 100, bytes 100 to 113 change.
        const wxString path = logFile(name);
        std::string bytes = TempDir::readText(path);
        const std::string key = "Version=1.4.0\n";
        const size_t end = bytes.find('\0');
        // Keeps the key inside the first 512 bytes. The first zero byte may lie at 497 at most,
        // since 497 + 14 = 511 is still below 512. Otherwise the log is written back unchanged.
        if (end != std::string::npos && end + key.size() < 512)
            bytes.replace(end, key.size(), key);
        TempDir::writeText(path, bytes);
        return path;
    }
    // Writes a small configuration whose header names the given version. The version decides
    // whether the window finds a description for it, so a test can ask for an installed or an
    // uninstalled one.
    wxString configFile(const wxString& name, const wxString& version)
    {
        const wxString path = files.file(name);
        TempDir::writeText(path, std::string("# Version: ") + version.ToStdString() +
                                     "\n# Signature: K5 test\n# SerialNumber: 1234\nveBins1=10\nveBins2=20\n");
        return path;
    }
    wxString installedConfig(const wxString& name) { return configFile(name, FirmwareIdentityPersona::kEcuVersion); }

    void menuCommand(int id) { WindowLookup::runCommand(frame, id); }
    wxString statusText(int field) const { return frame->getQuorStatusBar()->GetStatusText(field); }
    // Gives an empty string for a null or empty menu, so a polling condition can call it before
    // the submenu has its first item.
    wxString firstItemLabel(wxMenu* menu) const
    {
        return menu && menu->GetMenuItemCount() > 0 ? menu->FindItemByPosition(0)->GetItemLabel() : wxString();
    }
    // The item that names the path, wherever the store's order put it.
    static int itemIdFor(wxMenu* menu, const wxString& path)
    {
        // An item reads "&3  /dir/a b.quorlog". GetLabelText() removes the mnemonic and turns a
        // doubled ampersand into one, AfterFirst(' ') cuts the number, and Trim(false) removes the
        // second blank on the left. Blanks inside the path survive because only the first one is a
        // cut.
        for (wxMenuItem* item : menu->GetMenuItems())
            if (wxMenuItem::GetLabelText(item->GetItemLabel()).AfterFirst(' ').Trim(false) == path)
                return item->GetId();
        // No item names the path. Callers pass this straight on to menuCommand(), so the test then
        // fails on the dialog or state it expected.
        return wxID_NONE;
    }
    // Files recorded in the same second have no order among them: each case starts afresh.
    static void forgetRecentFiles()
    {
        for (bool isLog : {true, false})
        {
            // The list is fetched as a whole before the first deletion, so removing rows does not
            // disturb the loop.
            const wxArrayString recent = RecentQuorFiles::getList(isLog, 10);
            for (const wxString& path : recent)
                RecentQuorFiles::deleteFile(path, isLog);
        }
    }
    int firstItemId(wxMenu* menu) const
    {
        return menu && menu->GetMenuItemCount() > 0 ? menu->FindItemByPosition(0)->GetId() : wxID_NONE;
    }
    // Tells whether an object of this kind went to the layout handler at any time since the window
    // was built, not just since the last step.
    bool sent(int kind) const
    {
        for (const FrameLayoutHandler::SentObject& s : frame->getFrameLayoutHandler()->getSentObjects())
            if (s.kind == kind)
                return true;
        return false;
    }

    // What every road that made the file the input leaves behind.
    void expectOpened(const wxString& path, bool isLog)
    {
        // A log is read on a worker: its road ends once the status names it.
        const wxString status = (isLog ? " Log: " : " Config: ") + wxFileName(path).GetName();
        // The result is not used: if the wait runs out, the checks below fail with the path in
        // their message. A configuration is usually named already, and the wait then ends at once.
        EventPump::until([&] { return statusText(2) == status; }, 10000);
        // Gives late events a chance to arrive. Without it, a second stop notice or a status text
        // overwritten afterwards could slip past the checks.
        EventPump::forMs(50);
        EXPECT_TRUE(frame->getInputSourceMenu()->IsChecked(isLog ? MF_OPEN_LOG : MF_OPEN_CONFIG)) << path;
        EXPECT_EQ(frame->getController()->getOfflineState(), isLog ? 1 : 2) << path;
        // The stopped-device notice is the tool bars' own: the window's status stays.
        EXPECT_EQ(statusText(2), (isLog ? " Log: " : " Config: ") + wxFileName(path).GetName()) << path;
        EXPECT_TRUE(statusText(1).StartsWith(" Firmware: ")) << statusText(1);
        EXPECT_EQ(statusText(4), " RT flow: N/A");
        const wxArrayString recent = RecentQuorFiles::getList(isLog, 10);
        // ASSERT leaves only this helper, not the test that called it. It is needed because
        // recent[0] must not be read from an empty list.
        ASSERT_FALSE(recent.empty()) << path;
        EXPECT_EQ(recent[0], path);
        wxMenu* submenu = isLog ? frame->getRecentLogMenu() : frame->getRecentConfigMenu();
        EXPECT_EQ(firstItemLabel(submenu), "&1  " + path);
        EXPECT_TRUE(sameFolder(DirHelper::getDir(1), wxFileName(path).GetPath())) << DirHelper::getDir(1);
        // Exactly one notice since the window was built. A test that calls this helper must
        // therefore not have opened another input in the same window before.
        EXPECT_EQ(toolBar->stopped(), 1u) << path;
        if (isLog)
        {
            // These kinds are expected for a log only; for a configuration nothing is said about
            // them.
            for (int kind : {3, 10, 27})
                EXPECT_TRUE(sent(kind)) << kind;
        }
    }

    SettingsDir dir;
    TempDir files;
    Modals modals;
    MainFrame* frame = nullptr;
    std::unique_ptr<ToolBarEvents> toolBar;
};
}

TEST(OpenQuorCfgDialogTest, MaskChoosesTheButtonsAndEachAnswers)
{
    // The rows show the bits at work: 7 lacks 8 and loses Cancel, 13 lacks 2 and loses both
    // Advanced and Verify, and 8 alone leaves just Cancel. The answer belongs to the button and
    // not to its position: with mask 13 the second button is "Go offline" and answers 3, not 1.
    struct Case
    {
        int mask;
        std::vector<wxString> labels;
        std::vector<int> answers;
    } cases[] = {
        {15, {"Config upload", "Config Upload Advanced", "Config Verify", "Go offline", "Cancel"}, {0, 1, 2, 3, 4}},
        {7, {"Config upload", "Config Upload Advanced", "Config Verify", "Go offline"}, {0, 1, 2, 3}},
        {13, {"Config upload", "Go offline", "Cancel"}, {0, 3, 4}},
        {8, {"Cancel"}, {4}},
    };
    for (const Case& c : cases)
    {
        std::vector<wxString> labels;
        {
            OpenQuorCfgDialog dialog(nullptr, wxID_ANY, "Open config", c.mask);
            for (wxButton* button : dialog.getChoiceButtons())
                labels.push_back(button->GetLabel());
            EXPECT_EQ(dialog.GetName(), "dialogBox");
            EXPECT_NE(std::find(DialogTestSupport::staticTextsOf(&dialog).begin(),
                                DialogTestSupport::staticTextsOf(&dialog).end(),
                                "ECU is connected. Please, choose an option."),
                      DialogTestSupport::staticTextsOf(&dialog).end());
        }
        EXPECT_EQ(labels, c.labels) << c.mask;
        // Pressing each button of a shown dialog ends it with that button's answer.
        for (size_t i = 0; i < c.answers.size(); ++i)
        {
            // A new dialog for each button, since a press ends the modal run. No hook is
            // registered in this test, so ShowModal() really runs its loop.
            OpenQuorCfgDialog dialog(nullptr, wxID_ANY, "Open config", c.mask);
            // Has to be set up before ShowModal(), which does not return until a button has been
            // pressed.
            DialogTestSupport::WhenModal<OpenQuorCfgDialog> press(
                [i](OpenQuorCfgDialog* d) { DialogTestSupport::click(d->getChoiceButtons()[i]); });
            EXPECT_EQ(dialog.ShowModal(), c.answers[i]) << c.mask << " " << c.labels[i];
        }
    }
}

TEST(FileOpenDlgTest, ListsTheKindsAskedForInAnyCaseAndAnswersByButton)
{
    // The browser's settings go to a tree of the test's own.
    SettingsDir settings;
    wxMkdir(SettingsDir::configDir());
    TempDir folder;
    // The browser lists the documents whose header gives their version.
    std::string header = "Version=1.0.0\n";
    // The browser reads the version from a header block, so the text is padded with blanks to 512
    // bytes. The same header goes into "d.txt" and "e.quorlog.bak", which leaves their endings as
    // the reason they are not listed.
    header.resize(512, ' ');
    for (const char* name : {"a.quorlog", "c.TriggerLog", "d.txt", "e.quorlog.bak"})
        TempDir::writeText(folder.file(name), header);
    TempDir::writeText(folder.file("B.QUORCFG"), "# Version: 1.0.0\n");
    // The kinds are bits: 1 for logs, 2 for configurations, 4 for trigger logs, and 7 for all
    // three together.
    struct Case
    {
        int kinds;
        std::vector<wxString> names;
    } cases[] = {{7, {"B.QUORCFG", "a.quorlog", "c.TriggerLog"}},
                 {1, {"a.quorlog"}},
                 {2, {"B.QUORCFG"}},
                 {4, {"c.TriggerLog"}}};
    for (const Case& c : cases)
    {
        FileOpenDlg dialog(nullptr, "Open QUOR related files", folder.path(), c.kinds);
        const wxArrayString listed = dialog.getFileNames();
        std::vector<wxString> names(listed.begin(), listed.end());
        // Sorted here so that the browser's own order does not matter. The comparison is
        // case-sensitive, which puts "B.QUORCFG" before "a.quorlog" in the expected list.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.kinds;
    }

    FileOpenDlg dialog(nullptr, "Open QUOR related files", folder.path(), 7);
    EXPECT_EQ(dialog.GetPath(false), "") << "nothing chosen yet";
    // A file that is not listed cannot be selected, although it exists in the folder.
    EXPECT_FALSE(dialog.selectFile("d.txt"));
    ASSERT_TRUE(dialog.selectFile("a.quorlog"));
    EXPECT_EQ(dialog.GetPath(false), "a.quorlog");
    EXPECT_EQ(dialog.GetPath(true), folder.file("a.quorlog"));
    // Both buttons accept the same selection; the result tells the caller where to open it:
    // wxID_OK for this window, wxID_YES for a separate frame.
    const std::pair<wxString, int> answers[] = {{"&Open", wxID_OK}, {"Open to separate frame", wxID_YES}};
    for (const auto& answer : answers)
    {
        // The same dialog object is shown twice, so the selection made above has to survive the
        // first run.
        DialogTestSupport::WhenModal<FileOpenDlg> press([answer](FileOpenDlg* d) {
            for (wxButton* b : DialogTestSupport::buttonsOf(d))
                if (b->GetLabel() == answer.first)
                    DialogTestSupport::click(b);
        });
        EXPECT_EQ(dialog.ShowModal(), answer.second) << answer.first;
    }
    // The settings store is closed while its folder still exists; the temporary tree goes away at
    // the end of the test.
    FileDialogSettingsSQL::close();
    // Drops on the dialog still open nothing.
    dialog.m_ownDrag = true;
    EXPECT_TRUE(dialog.OnDropFiles(wxArrayString()));
    // The mark for a drag started by the dialog itself holds for a single drop: handling that drop
    // clears it.
    EXPECT_FALSE(dialog.m_ownDrag);
}

TEST_F(MainFrameOpenFilesTest, LogOpensByEveryRoad)
{
    // One way to open a log. The window is already built when open runs; commandLine marks the
    // road whose path has to be handed over earlier, with the start options.
    struct Road
    {
        const char* name;
        std::function<void(const wxString&)> open;
        bool commandLine;
    };
    const Road roads[] = {
        {"menu",
         [this](const wxString& path) {
             // The path is copied into the answer, because the hook keeps the answer after this
             // road has returned and its path is gone.
             modals.answer([path](wxDialog* d) { return chooseFile(d, path); });
             menuCommand(MF_OPEN_LOG);
         },
         false},
        {"recent item",
         [this](const wxString& path) {
             // The file is entered into the store directly, so the menu has to be told to read it
             // again. The argument 1 stands for the log submenu here, 2 for the configurations.
             RecentQuorFiles::updateFile(path, true);
             frame->updateRecentMenus(1);
             // Makes sure that the first item is the wanted file before its id is used. A failure
             // leaves this lambda only, and expectOpened() then reports the rest.
             ASSERT_EQ(firstItemLabel(frame->getRecentLogMenu()), "&1  " + path);
             menuCommand(firstItemId(frame->getRecentLogMenu()));
         },
         false},
        {"drop",
         [this](const wxString& path) {
             wxArrayString dropped;
             dropped.Add(path);
             EXPECT_TRUE(frame->DropFiles(dropped));
         },
         false},
        {"gui command",
         [this](const wxString& path) {
             QuorGUICommandEvent event(MainFrame::kCommandOpenLogFile);
             event.setVariant(wxVariant(path));
             frame->GetEventHandler()->ProcessEvent(event);
         },
         false},
        {"-play",
         [this](const wxString&) {
             // The path came in with the options, so this road only activates the window and
             // ignores its argument.
             wxActivateEvent event(wxEVT_ACTIVATE, true);
             frame->GetEventHandler()->ProcessEvent(event);
         },
         true},
    };
    int n = 0;
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        // A folder of its own per road: the working folder must follow the file.
        const wxString folder = files.file(wxString::Format("road%d", n));
        wxFileName::Mkdir(folder);
        // The first road uses "road0/Run0.QuorLog", the next "road1/Run1.QuorLog". The mixed case
        // of the ending is deliberate test input: a road that compared endings exactly would fail
        // here.
        const wxString path = logFile(wxString::Format("road%d/Run%d.QuorLog", n, n));
        ++n;
        // Done before the window is built, so that its submenus start empty and the opened file
        // must be the first entry.
        forgetRecentFiles();
        wxStringToStringHashMap options;
        if (road.commandLine)
            options["-play"] = path;
        // A new window for each road, because expectOpened() wants exactly one stop notice and a
        // road must not profit from the state the previous one left.
        build(options);
        road.open(path);
        expectOpened(path, true);
        closeFrame();
    }
}

TEST_F(MainFrameOpenFilesTest, ConfigOpensByEveryRoad)
{
    struct Road
    {
        const char* name;
        std::function<void(const wxString&)> open;
    };
    const Road roads[] = {
        {"menu",
         [this](const wxString& path) {
             modals.answer([path](wxDialog* d) { return chooseFile(d, path); });
             menuCommand(MF_OPEN_CONFIG);
         }},
        {"recent item",
         [this](const wxString& path) {
             RecentQuorFiles::updateFile(path, false);
             // The argument 2 refreshes the configuration submenu, as 1 does for logs.
             frame->updateRecentMenus(2);
             menuCommand(firstItemId(frame->getRecentConfigMenu()));
         }},
        {"drop",
         [this](const wxString& path) {
             wxArrayString dropped;
             dropped.Add(path);
             EXPECT_TRUE(frame->DropFiles(dropped));
         }},
        {"gui command 7",
         [this](const wxString& path) {
             // Uses the bare number 7 as the command id, so this road pins the value as well as
             // the behaviour.
             QuorGUICommandEvent event(7);
             event.setVariant(wxVariant(path));
             frame->GetEventHandler()->ProcessEvent(event);
         }},
    };
    int n = 0;
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        wxFileName::Mkdir(files.file(wxString::Format("cfg%d", n)));
        const wxString path = installedConfig(wxString::Format("cfg%d/Tune%d.QUORCFG", n, n));
        ++n;
        forgetRecentFiles();
        build();
        road.open(path);
        expectOpened(path, false);
        // The file has its header lines, so the warning about a missing header must not have come
        // up on any road so far.
        EXPECT_EQ(modals.countMessage("Header not found"), 0u);
        closeFrame();
    }
}

TEST_F(MainFrameOpenFilesTest, OpeningALogClosesTheStatisticsWindow)
{
    build();
    QuorTableDesc table;
    // Created as a child of the window and reported to it by id below, which is how the window can
    // find it again. The table is passed by address and has to stay alive as long as the
    // statistics window does.
    auto* statistics = new RTDataStat(frame, frame->getController()->getLogHistory(),
                                      frame->getController()->getLogHistoryObservable(), &table, false);
    statistics->Show();
    const int id = statistics->GetId();
    frame->setRtDataStatId(id);
    frame->openLog(logFile("stat.quorlog"));
    // Looked up by id, since the pointer may no longer be used once the window is gone. No events
    // are pumped in between, so this also shows that the closing happens within openLog() and does
    // not wait for the reader.
    EXPECT_EQ(wxWindow::FindWindowById(id), nullptr);
    expectOpened(files.file("stat.quorlog"), true);
}

TEST_F(MainFrameOpenFilesTest, UnreadableLogChangesNothing)
{
    build();
    UserLogLines userLog;
    const wxString path = files.file("broken.quorlog");
    TempDir::writeText(path, "not a log");
    // Taken before the attempt and compared afterwards: the test asks for no change rather than
    // for a particular state.
    const int state = frame->getController()->getOfflineState();
    const wxString field2 = statusText(2);
    // A group shown from its store, over a description taken as loaded.
    const wxString gauges = SettingsDir::configDir() + "gauges-1280x1024.db";
    const wxString groups = SettingsDir::configDir() + "k5groups.db";
    {
        wxSQLite3Database db;
        db.Open(gauges);
        db.ExecuteUpdate("CREATE TABLE gauges (id INTEGER PRIMARY KEY, group_id INTEGER);");
    }
    {
        wxSQLite3Database db;
        db.Open(groups);
        db.ExecuteUpdate("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64));");
        db.ExecuteUpdate("INSERT INTO groups (name) VALUES ('Main');");
    }
    ASSERT_TRUE(frame->getGaugeGroupManager()->openDatabase(gauges, groups));
    // The group is only an observer in this test: it must be on screen before the failed opening,
    // or the last check would have nothing to lose.
    MTConfigData::getGlobal()->setLoaded(true);
    ASSERT_EQ(frame->getGaugeGroupManager()->showGroup("Main"), 1);
    frame->openLog(path);
    // Waits for the first line, and the short pumping after it lets a second one arrive. The count
    // of exactly one would otherwise be checked too early to notice a repeated message.
    EventPump::until([&] { return !userLog.lines.empty(); }, 10000);
    EventPump::forMs(50);
    // Refused before anything of it was read, with the reason.
    EXPECT_EQ(std::count_if(userLog.lines.begin(), userLog.lines.end(),
                            [&](const wxString& line) { return line.StartsWith("Cannot open log file: " + path + "\n"); }),
              1)
        << (userLog.lines.empty() ? wxString() : userLog.lines.front());
    EXPECT_EQ(frame->getController()->getOfflineState(), state);
    // The window stays on its input; the log is named nowhere.
    EXPECT_EQ(statusText(2).Find("broken"), wxNOT_FOUND) << statusText(2) << ", was " << field2;
    EXPECT_TRUE(RecentQuorFiles::getList(true, 10).empty());
    EXPECT_EQ(toolBar->stopped(), 0u);
    // Kind 10 is one of the objects expectOpened() wants after a good log, so its absence shows
    // that the log was not handed on.
    EXPECT_FALSE(sent(10));
    EXPECT_TRUE(frame->getGaugeGroupManager()->isGroupShown("Main"));
}

TEST_F(MainFrameOpenFilesTest, ConfigOfUninstalledVersionOrWithoutHeaderOpensNothing)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* version;
        bool headerWarning;
    } cases[] = {
        {"uninstalled", "# Version: 9.9.99\n# Signature: K5 test\nveBins1=10\n", "9.9.99", false},
        {"no header", "veBins1=10\nveBins2=20\n", "", true},
    };
    build();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UserLogLines userLog;
        // One window serves both cases, so the recorded dialogs are cleared for each; otherwise
        // the warning of the first case would be counted in the second.
        modals.shown.clear();
        const wxString path = files.file(wxString(c.name) + ".quorcfg");
        TempDir::writeText(path, c.text);
        const int state = frame->getController()->getOfflineState();
        LogCapture log;
        frame->openQuorCfg(path);
        // For the file without a header the version is empty, so only the text up to "ver: " is
        // matched. The checks follow without pumping, as a configuration is refused within the
        // call itself.
        EXPECT_EQ(log.countContaining("MainFrame::openQuorCfg() - ver: " + wxString(c.version)), 1u);

        // The header warning comes first, then the warning of the missing description.
        std::vector<wxString> expected;
        if (c.headerWarning)
            expected.push_back("Header not found in the config file.\nAltough you can upload this config to the "
                               "ECU, you can not open it in QuorTune");
        // One warning for the uninstalled version, 0 + 1, and two for the missing header, 1 + 1.
        // ASSERT, because the entries are accessed by index below.
        ASSERT_EQ(modals.shown.size(), expected.size() + 1) << modals.shown.size();
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(modals.shown[i].message, expected[i]);
        const Modals::Shown& missing = modals.shown.back();
        EXPECT_EQ(missing.title, "Warning");
        EXPECT_NE(std::find(missing.buttons.begin(), missing.buttons.end(), "Open webtool"), missing.buttons.end());

        ASSERT_EQ(userLog.lines.size(), 2u);
        // The user log holds HTML.
        EXPECT_EQ(userLog.lines[0], "Can&#39;t open config!");
        EXPECT_NE(userLog.lines[1], "");
        EXPECT_EQ(frame->getController()->getOfflineState(), state);
        EXPECT_TRUE(RecentQuorFiles::getList(false, 10).empty());
        EXPECT_EQ(toolBar->stopped(), 0u);
    }
}

TEST_F(MainFrameOpenFilesTest, DeletedRecentFileLeavesStoreAndSubmenu)
{
    struct Case
    {
        bool isLog;
        const char* message;
    } cases[] = {{true, "The selected log file does not exist any more"},
                 {false, "The selected config file does not exist any more"}};
    build();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        modals.shown.clear();
        // No file is written for either path. The kept entry survives although it has no file,
        // which shows that only the chosen item is checked and not the whole list.
        const wxString kept = files.file(c.isLog ? "kept.quorlog" : "kept.quorcfg");
        // The ampersand in the name is a mnemonic mark in menu labels. It makes sure that the path
        // still matches the one in the store after its trip through the label.
        const wxString gone = files.file(c.isLog ? "gone & lost.quorlog" : "gone & lost.quorcfg");
        RecentQuorFiles::updateFile(kept, c.isLog);
        RecentQuorFiles::updateFile(gone, c.isLog);
        frame->updateRecentMenus(c.isLog ? 1 : 2);
        wxMenu* submenu = c.isLog ? frame->getRecentLogMenu() : frame->getRecentConfigMenu();
        ASSERT_EQ(submenu->GetMenuItemCount(), 2u);
        // Chosen by path and not by position, because the two files may have been recorded within
        // the same second and can stand in either order.
        menuCommand(itemIdFor(submenu, gone));

        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_EQ(modals.shown[0].message, c.message);
        EXPECT_EQ(modals.shown[0].title, "Error");
        const wxArrayString recent = RecentQuorFiles::getList(c.isLog, 10);
        EXPECT_EQ(std::vector<wxString>(recent.begin(), recent.end()), std::vector<wxString>{kept});
        // Asked for again, since removing the entry may have given the window a new submenu and
        // left the old pointer behind.
        submenu = c.isLog ? frame->getRecentLogMenu() : frame->getRecentConfigMenu();
        ASSERT_EQ(submenu->GetMenuItemCount(), 1u);
        EXPECT_EQ(firstItemLabel(submenu), "&1  " + kept);
    }
}

TEST_F(MainFrameOpenFilesTest, DropsTakeOneExistingFileOfOurKinds)
{
    build();
    const wxString log = logFile("RUN.QUORLOG");
    const wxString trigger = files.file("Teeth.TriggerLog");
    const wxString text = files.file("notes.txt");
    // Both files are empty. The trigger log is nevertheless accepted below, so a drop is judged by
    // the file's existence and ending, not by its content.
    TempDir::writeText(trigger, "");
    TempDir::writeText(text, "");
    struct Case
    {
        std::vector<wxString> dropped;
        // The first row drops a perfectly good log twice: one file at a time is the rule, and
        // nothing is opened from a longer list. The last row is a drop without files.
        bool taken;
    } refused[] = {{{log, log}, false},
                   {{files.file("gone.quorlog")}, false},
                   {{text}, false},
                   {{}, false}};
    for (const Case& c : refused)
    {
        wxArrayString dropped;
        for (const wxString& f : c.dropped)
            dropped.Add(f);
        EXPECT_FALSE(frame->DropFiles(dropped)) << (c.dropped.empty() ? wxString() : c.dropped[0]);
    }
    // Checked once after all refusals, so an entry left by any of them would show up here.
    EXPECT_TRUE(RecentQuorFiles::getList(true, 10).empty()) << "a refused drop opens nothing";
    EXPECT_EQ(frame->getTriggerLogGraph(), nullptr);

    wxArrayString one;
    one.Add(trigger);
    ASSERT_TRUE(frame->DropFiles(one));
    TriggerLogGraph* graph = frame->getTriggerLogGraph();
    TriggerLogManager* manager = frame->getTriggerLogManager();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(manager, nullptr);
    // Window, graph and manager refer to one another, so the links are checked in both directions.
    EXPECT_EQ(graph->getManager(), manager);
    EXPECT_EQ(graph->GetParent(), frame);
    EXPECT_EQ(manager->getPath(), trigger);
    EXPECT_EQ(manager->getGraph(), graph);
    EXPECT_EQ(manager->getMode(), 2);
    EXPECT_EQ(manager->getOwner(), frame);
    // Another one replaces both.
    ASSERT_TRUE(frame->DropFiles(one));
    EXPECT_NE(frame->getTriggerLogGraph(), graph);
}

TEST_F(MainFrameOpenFilesTest, AdvancedBrowserRoutesByEndingAndButton)
{
    build();
    const wxString log = versionedLogFile("Lap.QuorLog");
    const wxString trigger = files.file("Crank.TRIGGERLOG");
    // The browser lists a trigger log by the version in its header.
    std::string header = "Version=1.0.0\n";
    header.resize(512, ' ');
    TempDir::writeText(trigger, header);
    // The browser starts in the folder of the newest recent log. Recording this one first is what
    // makes the folder check below predictable.
    RecentQuorFiles::updateFile(log, true);
    // All rows share one window, so their order matters. The log opened with wxID_OK comes last
    // because it moves the offline state from 0 to 1, and the rows before it expect 0. Viewers and
    // graph are compared with their values just before each row.
    struct Case
    {
        wxString name;
        int answer;
        int offlineState;
        int viewersAdded;
        bool triggerGraph;
    } cases[] = {
        {"Crank.TRIGGERLOG", wxID_YES, 0, 0, false},
        {"Lap.QuorLog", wxID_YES, 0, 1, false},
        {"Crank.TRIGGERLOG", wxID_CANCEL, 0, 0, false},
        {"Crank.TRIGGERLOG", wxID_OK, 0, 0, true},
        {"Lap.QuorLog", wxID_OK, 1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name + wxString::Format(" %d", c.answer));
        wxString title, folder;
        modals.answer([&](wxDialog* d) {
            auto* browser = dynamic_cast<FileOpenDlg*>(d);
            if (!browser)
                return int(wxID_NONE);
            title = browser->GetTitle();
            folder = browser->getFolder();
            EXPECT_TRUE(browser->selectFile(c.name));
            return c.answer;
        });
        const int viewers = QuorTuneCore::getLiveCount();
        TriggerLogGraph* graphBefore = frame->getTriggerLogGraph();
        menuCommand(MF_OPEN_FILES_ADVANCED);
        // For the rows that expect 0 this ends at once. Only the last row really waits, as its log
        // is read in the background.
        EventPump::until([&] { return frame->getController()->getOfflineState() == c.offlineState; }, 10000);
        EventPump::forMs(20);
        EXPECT_EQ(title, "Open QUOR related files");
        EXPECT_TRUE(sameFolder(folder, files.path())) << "starts in the newest log's folder: " << folder;
        EXPECT_EQ(frame->getController()->getOfflineState(), c.offlineState);
        EXPECT_EQ(QuorTuneCore::getLiveCount() - viewers, c.viewersAdded);
        EXPECT_EQ(frame->getTriggerLogGraph() != graphBefore, c.triggerGraph);
    }
}

TEST_F(MainFrameOpenFilesTest, TheOpenCommandsBrowserAnalysesAllLogsOfItsFolderIntoTheProgramsHistory)
{
    build();
    const wxString log = versionedLogFile("Lap.quorlog");
    RecentQuorFiles::updateFile(log, true);
    bool ended = false;
    // Called again from within itself: the analysis started below asks a question, and that dialog
    // comes through the same hook. The cast tells the two apart.
    modals.answer([&](wxDialog* d) {
        auto* browser = dynamic_cast<FileOpenDlg*>(d);
        // The question before the run.
        if (!browser)
            return int(wxID_OK);
        // The browser's own modal loop, which the answer stands in for.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        wxCommandEvent tool(wxEVT_TOOL, FileOpenDlg::ID_ANALYZE);
        browser->ProcessWindowEvent(tool);
        // The progress object is gone once the run has ended. The wait has to finish in here,
        // while the browser still exists.
        ended = EventPump::until([&] { return browser->getAnalysisProgress() == nullptr; }, 20000);
        // Cancelling opens no file, so what is loaded afterwards comes from the analysis and not
        // from a choice in the browser.
        return int(wxID_CANCEL);
    });
    menuCommand(MF_OPEN_FILES_ADVANCED);
    EXPECT_TRUE(ended);
    EXPECT_EQ(modals.countMessage("Current log file (if any opened) will be closed."), 1u);
    EXPECT_TRUE(QuickAnalyze::isAnalyzed(log));
    EXPECT_NE(InfoWindow::findOpen("All files have been analyzed", INFO_WINDOW_INFORMATION_NOTICE), nullptr);
    ASSERT_NE(LogHistoryMgr::getInstance(), nullptr);
    EXPECT_EQ(LogHistoryMgr::getInstance()->getFileName(), log) << "the last analysed log stays loaded";
}

TEST_F(MainFrameOpenFilesTest, CancelledFileDialogsChangeNothing)
{
    build();
    // No answer is set in this test, so the hook cancels whatever comes up. Exactly one dialog per
    // command also shows that a cancel leads to no further question.
    for (int id : {MF_OPEN_LOG, MF_OPEN_CONFIG, MF_OPEN_LOG_FRAME})
    {
        modals.shown.clear();
        const int viewers = QuorTuneCore::getLiveCount();
        menuCommand(id);
        EXPECT_EQ(modals.shown.size(), 1u) << "one file dialog";
        EXPECT_EQ(frame->getController()->getOfflineState(), 0);
        EXPECT_EQ(QuorTuneCore::getLiveCount(), viewers);
    }
    EXPECT_EQ(toolBar->stopped(), 0u);
    EXPECT_EQ(frame->getLastCommandHandler(), "OnFileOpenCommand");
}

TEST_F(MainFrameOpenFilesTest, SeparateFrameMenuOpensAViewerAndKeepsTheInput)
{
    build();
    const wxString log = logFile("apart.quorlog");
    modals.answer([log](wxDialog* d) { return chooseFile(d, log); });
    // Compared as a difference, so the check does not depend on how many viewers are alive
    // already.
    const int viewers = QuorTuneCore::getLiveCount();
    menuCommand(MF_OPEN_LOG_FRAME);
    EXPECT_EQ(QuorTuneCore::getLiveCount(), viewers + 1);
    // The viewer's log heads the recent logs once it is shown; the window's input stays.
    EXPECT_TRUE(EventPump::until([&] { return firstItemLabel(frame->getRecentLogMenu()) == "&1  " + log; }, 10000))
        << firstItemLabel(frame->getRecentLogMenu());
    EXPECT_EQ(frame->getController()->getOfflineState(), 0);
    const wxArrayString recent = RecentQuorFiles::getList(true, 10);
    // The whole list is compared, so the viewer must have recorded the log once and nothing else.
    EXPECT_EQ(std::vector<wxString>(recent.begin(), recent.end()), std::vector<wxString>{log});
}

namespace
{
// The paths of a recent-file submenu, top down.
std::vector<wxString> recentRows(wxMenu* menu)
{
    std::vector<wxString> rows;
    // Disabled items are skipped, so an empty result means that the menu offers no file to choose.
    // The path is taken out of the label as in itemIdFor().
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->IsEnabled())
            rows.push_back(wxMenuItem::GetLabelText(item->GetItemLabel()).AfterFirst(' ').Trim(false));
    return rows;
}

// The rows of a kind in the store's file, read by a connection of its own.
int rowsOnDisk(const char* kind)
{
    wxSQLite3Database db;
    // Reads the file itself and not the program's cached connection. The callers close the store
    // first, so the count reflects what a new start would find.
    db.Open(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "recentfiles.db");
    return db.ExecuteScalar(wxString::Format("SELECT COUNT(*) FROM recentfiles WHERE ftype='%s'", kind));
}
}

TEST_F(MainFrameOpenFilesTest, EveryRoadsFileIsListedAfterARestart)
{
    const wxString played = logFile("played.quorlog");
    const wxString chosen = logFile("chosen.quorlog");
    const wxString apart = logFile("apart.quorlog");
    const wxString browsed = versionedLogFile("Browsed.quorlog");
    const wxString browsedApart = versionedLogFile("BrowsedApart.quorlog");
    const wxString dropped = logFile("dropped.quorlog");
    const wxString chosenConfig = installedConfig("chosen.quorcfg");
    const wxString droppedConfig = installedConfig("dropped.quorcfg");

    wxStringToStringHashMap options;
    // Handed over at the start, so the first road below has nothing left to do but wait for its
    // file to appear.
    options["-play"] = played;
    build(options);
    // The window may build its menus anew while a log comes in: the submenu is asked each time.
    const auto heads = [this](bool isLog, const wxString& path) {
        return EventPump::until(
            [&] {
                return firstItemLabel(isLog ? frame->getRecentLogMenu() : frame->getRecentConfigMenu()) == "&1  " + path;
            },
            10000);
    };
    const auto browse = [this](const wxString& name, int answer) {
        // Name and answer are copied, because the hook keeps the function after browse() has
        // returned and its arguments are gone.
        modals.answer([name, answer](wxDialog* d) {
            auto* browser = dynamic_cast<FileOpenDlg*>(d);
            if (!browser)
                return int(wxID_NONE);
            EXPECT_TRUE(browser->selectFile(name)) << name;
            return answer;
        });
        menuCommand(MF_OPEN_FILES_ADVANCED);
    };
    const auto drop = [this](const wxString& path) {
        wxArrayString paths;
        paths.Add(path);
        EXPECT_TRUE(frame->DropFiles(paths));
    };
    struct Road
    {
        const char* name;
        bool isLog;
        wxString path;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"the command line", true, played, [] {}},
        {"File > Open log", true, chosen,
         [&] {
             modals.answer([&](wxDialog* d) { return chooseFile(d, chosen); });
             menuCommand(MF_OPEN_LOG);
         }},
        {"log in a frame of its own", true, apart,
         [&] {
             modals.answer([&](wxDialog* d) { return chooseFile(d, apart); });
             menuCommand(MF_OPEN_LOG_FRAME);
         }},
        {"file browser", true, browsed, [&] { browse("Browsed.quorlog", wxID_OK); }},
        {"file browser, a frame of its own", true, browsedApart, [&] { browse("BrowsedApart.quorlog", wxID_YES); }},
        {"drop", true, dropped, [&] { drop(dropped); }},
        {"recent log item", true, chosen,
         [&] { menuCommand(itemIdFor(frame->getRecentLogMenu(), chosen)); }},
        {"File > Open Config file", false, chosenConfig,
         [&] {
             modals.answer([&](wxDialog* d) { return chooseFile(d, chosenConfig); });
             menuCommand(MF_OPEN_CONFIG);
         }},
        {"dropped configuration", false, droppedConfig, [&] { drop(droppedConfig); }},
        {"recent config item", false, chosenConfig,
         [&] { menuCommand(itemIdFor(frame->getRecentConfigMenu(), chosenConfig)); }},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        road.open();
        EXPECT_TRUE(heads(road.isLog, road.path)) << firstItemLabel(road.isLog ? frame->getRecentLogMenu() :
                                                                                 frame->getRecentConfigMenu());
        // Back to cancelling, so that a late dialog, or one of the next road, is not answered with
        // this road's file.
        modals.answer(nullptr);
    }
    closeFrame();
    // Closes the store's connection between the two windows, so that the second one has to read
    // its lists from the file.
    RecentQuorFiles::close();

    // Written to the file, one row a file, before the next start reads it.
    EXPECT_EQ(rowsOnDisk("log"), 6);
    EXPECT_EQ(rowsOnDisk("cfg"), 2);
    build();
    // Newest first. The chosen log was opened second but again through its recent item, so it
    // stands before the dropped one; the log from the command line is the oldest. The chosen
    // configuration passes the dropped one in the same way.
    EXPECT_EQ(recentRows(frame->getRecentLogMenu()),
              (std::vector<wxString>{chosen, dropped, browsedApart, browsed, apart, played}));
    EXPECT_EQ(recentRows(frame->getRecentConfigMenu()), (std::vector<wxString>{chosenConfig, droppedConfig}));
}

TEST_F(MainFrameOpenFilesTest, AViewerOfALogItCannotReadListsNothing)
{
    build();
    const wxString log = files.file("broken.quorlog");
    TempDir::writeText(log, "not a log at all");
    modals.answer([log](wxDialog* d) { return chooseFile(d, log); });
    menuCommand(MF_OPEN_LOG_FRAME);
    // The reading ends in a refusal (no viewer) or in a viewer of nothing.
    EXPECT_TRUE(EventPump::until(
        [] {
            const std::vector<QuorTuneCore*> cores = QuorTuneCore::getLiveCores();
            return cores.empty() || cores[0]->getFrame() != nullptr;
        },
        10000));
    EventPump::forMs(50);
    EXPECT_TRUE(RecentQuorFiles::getList(true, 10).empty());
}

namespace
{
// A window connected to the simulated K5 over a pty.
class MainFrameOnlineTest : public MainFrameOpenFilesTest
{
protected:
    // The steps use ASSERT, which leaves only this function: after a failed connection the test
    // body still goes on.
    void connect()
    {
        // Comes before build(), so that the window finds an open port when it starts and connects
        // by itself.
        ASSERT_TRUE(server.openPty()) << server.error();
        build(wxStringToStringHashMap(), k5.portLines() + SimulatedK5::serialSection());
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isEcuConnected(); }, 30000));
        EventPump::forMs(100);
        ASSERT_TRUE(frame->getController()->isConnected());
        // Forgets the dialogs of the start, so that a test can expect its own question at index 0.
        modals.shown.clear();
    }
    // Answers the bcMessageDialog that starts with the text, cancels everything else.
    void answerBox(const wxString& start, int answer)
    {
        modals.answer([start, answer](wxDialog* d) {
            auto* box = dynamic_cast<bcMessageDialog*>(d);
            // A null box and a message with another beginning both give wxID_NONE, which the hook
            // turns into a cancel.
            return box && box->getMessage().StartsWith(start) ? answer : int(wxID_NONE);
        });
    }

    // Declared before server, which is a reference into it. TearDown() closes the window before
    // these members are destroyed, so the connection ends while the simulator is still there.
    SimulatedK5 k5;
    EcuSimServer& server = k5.server;
};
}

TEST_F(MainFrameOnlineTest, LogWhileOnlineAsksFirst)
{
    connect();
    const wxString question = "ECU is online!\n\nDo you really want to open the log file?";
    const wxString log = logFile("online.quorlog");
    // The two refusals come first, when the log is not in the recent list yet. In the other order,
    // a listed file left by the separate frame would hide a refusal that records something. The 16
    // is the answer for the button that opens a separate frame.
    struct Case
    {
        const char* name;
        int answer;
        int viewersAdded;
        bool listed;
    } cases[] = {{"No", wxNO, 0, false}, {"closed", wxID_CANCEL, 0, false}, {"separated frame", 16, 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        modals.shown.clear();
        answerBox(question, c.answer);
        const int viewers = QuorTuneCore::getLiveCount();
        frame->openLog(log);
        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_EQ(modals.shown[0].message, question);
        EXPECT_EQ(modals.shown[0].title, "Confirm");
        EXPECT_NE(std::find(modals.shown[0].buttons.begin(), modals.shown[0].buttons.end(),
                            "Open log to separated frame"),
                  modals.shown[0].buttons.end());
        EXPECT_EQ(QuorTuneCore::getLiveCount() - viewers, c.viewersAdded);
        EXPECT_EQ(frame->getController()->getOfflineState(), 0) << "the live input stays";
        EXPECT_TRUE(frame->getController()->isConnected());
        // A log shown in a viewer of its own is one the user opened.
        EventPump::until([] { return !RecentQuorFiles::getList(true, 10).empty(); }, c.listed ? 10000 : 0);
        const wxArrayString recent = RecentQuorFiles::getList(true, 10);
        EXPECT_EQ(!recent.empty() && recent[0] == log, c.listed);
    }

    answerBox(question, wxYES);
    frame->openLog(log);
    // Counts one stop notice for the whole life of the window, so this also shows that neither the
    // refusals nor the separate viewer sent one.
    expectOpened(log, true);
}

TEST_F(MainFrameOnlineTest, ARecordingIsListedAfterARestart)
{
    connect();
    menuCommand(MF_TOGGLE_LOGGING);
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isLogging(); }, 5000));
    // Some live records in the file before it ends.
    EventPump::forMs(500);
    menuCommand(MF_TOGGLE_LOGGING);
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isLogging(); }, 5000));
    // Asked for after logging has stopped; the controller still knows the name of the file it has
    // just finished.
    const wxString recorded = frame->getController()->getRecordFileName();
    ASSERT_TRUE(wxFileExists(recorded)) << recorded;
    EXPECT_TRUE(EventPump::until([&] { return firstItemLabel(frame->getRecentLogMenu()) == "&1  " + recorded; }, 5000))
        << firstItemLabel(frame->getRecentLogMenu());
    closeFrame();
    RecentQuorFiles::close();

    // The only log in the store is the recording, so it is entered once although logging was
    // switched both on and off.
    EXPECT_EQ(rowsOnDisk("log"), 1);
    build();
    EXPECT_EQ(recentRows(frame->getRecentLogMenu()), std::vector<wxString>{recorded});
}

TEST_F(MainFrameOnlineTest, ConfigWhileOnlineOffersTheChoices)
{
    connect();
    // A manager without a device: each action shows how far it got without uploading.
    FirmwareConfigManager standIn(frame, nullptr, nullptr, nullptr, nullptr);
    frame->setConfigManager(&standIn);
    const wxString path = installedConfig("online.quorcfg");
    // The cancelled case runs first, while the manager is still idle, since its mode is not reset
    // between the cases. Upload and advanced end in the same mode, so the advanced one is told
    // apart by its dialog and its log line below.
    struct Case
    {
        const char* name;
        int answer;
        int mode;
        bool recorded;
    } cases[] = {
        {"cancel", OpenQuorCfgDialog::ANSWER_CANCEL, FirmwareConfigManager::MODE_IDLE, false},
        {"verify", OpenQuorCfgDialog::ANSWER_VERIFY, FirmwareConfigManager::MODE_VERIFY, true},
        {"upload", OpenQuorCfgDialog::ANSWER_UPLOAD, FirmwareConfigManager::MODE_UPLOAD, true},
        {"advanced", OpenQuorCfgDialog::ANSWER_UPLOAD_ADVANCED, FirmwareConfigManager::MODE_UPLOAD, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removed before each case, so that an entry found afterwards was made by this case and
        // not by an earlier one.
        RecentQuorFiles::deleteFile(path, false);
        // The value -1 means that the dialog was not seen. It differs from a dialog without
        // buttons or without enabled targets, which would give 0.
        int choices = -1;
        wxString advancedTitle;
        int enabledTargets = -1;
        modals.answer([&](wxDialog* d) {
            if (auto* choice = dynamic_cast<OpenQuorCfgDialog*>(d))
            {
                choices = static_cast<int>(choice->getChoiceButtons().size());
                return c.answer;
            }
            if (auto* advanced = dynamic_cast<ConfigSwitchAdvancedUploadDialog*>(d))
            {
                advancedTitle = advanced->GetTitle();
                enabledTargets = 0;
                for (wxWindow* child : advanced->GetChildren())
                    if (auto* radio = wxDynamicCast(child, wxRadioButton))
                        enabledTargets += radio->IsEnabled();
                return int(wxID_OK);
            }
            return int(wxID_NONE);
        });
        LogCapture log;
        wxArrayString dropped;
        dropped.Add(path);
        EXPECT_TRUE(frame->DropFiles(dropped));
        EXPECT_EQ(choices, 5) << "the K5 gets every choice";
        EXPECT_EQ(standIn.getMode(), c.mode);
        EXPECT_EQ(frame->getController()->getOfflineState(), 0);
        const wxArrayString recent = RecentQuorFiles::getList(false, 10);
        EXPECT_EQ(!recent.empty() && recent[0] == path, c.recorded);
        if (c.answer == OpenQuorCfgDialog::ANSWER_UPLOAD_ADVANCED)
        {
            EXPECT_EQ(advancedTitle, "Upload Advanced");
            // No live switch value (-1): only both tables can be chosen.
            EXPECT_EQ(enabledTargets, 1);
            EXPECT_EQ(log.countContaining("uploadConfigType: 2"), 1u);
        }
    }

    // Going offline opens the file as the input.
    modals.answer([](wxDialog* d) {
        return dynamic_cast<OpenQuorCfgDialog*>(d) ? int(OpenQuorCfgDialog::ANSWER_GO_OFFLINE) : int(wxID_NONE);
    });
    // The earlier cases have recorded the file, so it is removed to let expectOpened() see a fresh
    // entry.
    RecentQuorFiles::deleteFile(path, false);
    wxArrayString dropped;
    dropped.Add(path);
    EXPECT_TRUE(frame->DropFiles(dropped));
    expectOpened(path, false);
    // The manager is destroyed when this function returns, but the window lives on until
    // TearDown(); without this line it would keep a dangling pointer.
    frame->setConfigManager(nullptr);
}

TEST_F(MainFrameOpenFilesTest, FileMenuRebuildKeepsItsItemsAndTheTenNewest)
{
    build();
    wxMenu* fileMenu = frame->GetMenuBar()->GetMenu(0);
    // An item the window knows nothing about. A rebuild that emptied the whole menu, instead of
    // replacing its own items, would lose it.
    const int foreignId = wxWindow::NewControlId();
    fileMenu->Append(foreignId, "Someone else's item");
    // Two more than the ten a submenu shows, so the limit is reached for both kinds. The files do
    // not exist on disk, which does not matter for listing them.
    for (int i = 0; i < 12; ++i)
    {
        RecentQuorFiles::updateFile(files.file(wxString::Format("log%02d.quorlog", i)), true);
        RecentQuorFiles::updateFile(files.file(wxString::Format("cfg%02d.quorcfg", i)), false);
    }
    // The second pass shows that a rebuild replaces its items: adding them again would give a
    // count of 2 for an id, or a submenu of more than ten.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        frame->GenerateMenu(0);
        // "&Save Config file" waits for its handler and is not shown before.
        EXPECT_EQ(fileMenu->FindItem(MF_SAVE_CONFIG) != nullptr, MainFrame::hasHandlerBody("OnSaveQuorCfg"));
        for (int id : {MF_OPEN_LOG, MF_OPEN_LOG_FRAME, MF_OPEN_CONFIG, MF_OPEN_FILES_ADVANCED, MF_QUORTUNE_INFO,
                       MF_EXIT, foreignId})
        {
            size_t found = 0;
            for (wxMenuItem* item : fileMenu->GetMenuItems())
                found += item->GetId() == id;
            EXPECT_EQ(found, 1u) << id;
        }
        for (wxMenu* submenu : {frame->getRecentLogMenu(), frame->getRecentConfigMenu()})
        {
            ASSERT_NE(submenu, nullptr);
            ASSERT_EQ(submenu->GetMenuItemCount(), 10u);
            for (size_t i = 0; i < 10; ++i)
                EXPECT_TRUE(submenu->FindItemByPosition(i)->GetItemLabel().StartsWith(
                    wxString::Format("&%d  %s", static_cast<int>(i + 1), files.path())))
                    << submenu->FindItemByPosition(i)->GetItemLabel();
        }
    }
    // An item of the rebuilt submenu still opens its file: the last one it shows. The store
    // times a file to the second, and files recorded within one second have no order among
    // them, so which of the older files made the ten depends on when the seconds turned.
    wxMenuItem* last = frame->getRecentLogMenu()->FindItemByPosition(9);
    const wxString shown = wxMenuItem::GetLabelText(last->GetItemLabel()).AfterFirst(' ').Trim(false);
    // Creates the file behind the entry just before it is chosen; until now the entry had no file,
    // and choosing it would have ended in the message about a missing one.
    const wxString log = logFile(wxFileName(shown).GetFullName());
    // The new file must lie exactly where the entry points, otherwise the command below would test
    // another path.
    ASSERT_EQ(log, shown);
    menuCommand(last->GetId());
    const wxString status = " Log: " + wxFileName(log).GetName();
    EventPump::until([&] { return statusText(2) == status; }, 10000);
    EXPECT_EQ(frame->getController()->getOfflineState(), 1);
    EXPECT_EQ(statusText(2), status);
}

TEST_F(MainFrameOpenFilesTest, EcuItemMakesTheEcuTheInputAgain)
{
    build();
    frame->openLog(logFile("before.quorlog"));
    // The log has to be the input before the switch back; if the command came while the reader was
    // still busy, the state would be 0 already and prove nothing.
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 10000));
    // Only objects sent after this position count. Something of kind 4 may have been sent earlier,
    // when the window started.
    const size_t sentBefore = frame->getFrameLayoutHandler()->getSentObjects().size();
    menuCommand(MF_INPUT_ECU);
    EXPECT_EQ(frame->getController()->getOfflineState(), 0);
    // The input tool hears of the ECU once the controller's notice of the new input arrives.
    const auto sentEcuSource = [&] {
        const std::vector<FrameLayoutHandler::SentObject>& sentNow = frame->getFrameLayoutHandler()->getSentObjects();
        // The list is fetched anew at each poll and searched from the remembered position, so an
        // earlier notice cannot satisfy the wait. A null object with kind 4 is what tells the tool
        // that the input is the ECU.
        for (size_t i = sentBefore; i < sentNow.size(); ++i)
            if (sentNow[i].kind == 4 && sentNow[i].object == nullptr)
                return true;
        return false;
    };
    EXPECT_TRUE(EventPump::until(sentEcuSource, 5000));
    EXPECT_TRUE(frame->getInputSourceMenu()->IsChecked(MF_INPUT_ECU));
}

TEST_F(MainFrameOpenFilesTest, WindowGoneBeforeTheLogIsRead)
{
    build();
    // Returns before the log is read, as the reading runs on a worker. No events are pumped here,
    // so the window is closed with the result still outstanding.
    frame->openLog(logFile("late.quorlog"));
    // The reading ends after the window; nothing may reach the window that is gone.
    closeFrame();
    // Gives a result that was queued for the closed window time to be delivered, which is the
    // moment this test is about.
    EventPump::forMs(200);
    // A read that reached the gone window would show the log, or a notice, in a window of its own.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
    EXPECT_EQ(QuorTuneCore::getLiveCount(), 0);
}
