// The log and export rows of the File, Tools and Dev menus on the sample K5, chosen as a user
// chooses them: recording and markers, the CSV converter with the recorded logs, the external
// viewer or, without it, the program's own log viewer, the MSQ export, the firmware information, the advanced upload and the description
// check.
#include "application/mainwindow/MainFrameCommands.h"

#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/BuildVariant.h"
#include "tools/configtransfer/FirmwareConfigManager.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/UserMenuList.h"
#include "tools/configtransfer/ConfigSwitchAdvancedUploadDialog.h"
#include "shell/gui/FirmwareInfoDialog.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "tools/logtools/Raw2HighConverterDialog.h"
#include "viewers/widgets/GaugeCarrierFrame.h"

#include "support/SampleK5Window.h"
#include "support/TempDir.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace
{
// Keeps the title and text of every box and the class of every other dialog; all are closed.
class LogCommandDialogs : public NameTheEcuHook
{
public:
    // Titles and messages joined as "title: message", in the order the boxes came up. Message
    // boxes go only here, so an index into this list says nothing about the other two.
    std::vector<wxString> boxes;
    std::vector<wxString> texts;
    // Grows in step with texts: entry n of both describes the same dialog.
    std::vector<wxString> kinds;

protected:
    // Runs in place of the user for each modal dialog. A message box is noted and answered with
    // OK; any other dialog has its labels read while it still exists and is then cancelled, so
    // opening it never carries out its action.
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            boxes.push_back(dialog->GetTitle() + ": " + box->GetMessage());
            return wxID_OK;
        }
        // These two are told apart by their C++ type, so the names the tests compare don't depend
        // on wx class info, as the name in the last branch does.
        if (dynamic_cast<FirmwareInfoDialog*>(dialog))
            kinds.push_back("FirmwareInfoDialog");
        else if (dynamic_cast<ConfigSwitchAdvancedUploadDialog*>(dialog))
            kinds.push_back("ConfigSwitchAdvancedUploadDialog");
        else
            kinds.push_back(dialog->GetClassInfo()->GetClassName());
        // The title comes first, then each static label on its own line, which lets a test match
        // the start of a dialog with one string such as "Firmware Info\nVersion: ".
        wxString text;
        std::vector<wxStaticText*> labels;
        WindowLookup::collect(dialog, labels);
        for (wxStaticText* label : labels)
            text += label->GetLabel() + "\n";
        texts.push_back(dialog->GetTitle() + "\n" + text);
        return wxID_CANCEL;
    }
};

class MainFrameLogCommandsTest : public SampleK5Window
{
protected:
    // The body runs before the members are destroyed, so the dialog hook is still there to answer
    // anything that comes up while the windows close. The console flag outlives the fixture and
    // has to be put back, or a later test would start with it changed.
    ~MainFrameLogCommandsTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    // Gives full paths from this folder alone: without wxDIR_DIRS the search doesn't go down into
    // subfolders. A folder that doesn't exist yet counts as empty. The order of the result is not
    // to be relied on.
    static wxArrayString filesIn(const wxString& folder, const wxString& pattern)
    {
        wxArrayString found;
        if (wxDirExists(folder))
            wxDir::GetAllFiles(folder, &found, pattern, wxDIR_FILES);
        return found;
    }
    static std::vector<Raw2HighConverterDialog*> converters()
    {
        return WindowLookup::topLevelsOf<Raw2HighConverterDialog>(true);
    }
    wxString statusIcon() const { return frame->getQuorStatusBar()->getStatusTextDesc(0).m_iconFile; }

    LogCommandDialogs dialogs;
    // Read while the fixture is constructed, hence before a test body can change the flag.
    bool wasConsole = BuildVariant::isConsole();
};
}

TEST_F(MainFrameLogCommandsTest, RecordingStartsAndStopsAndAMarkerGoesIntoTheRunningLog)
{
    ASSERT_TRUE(startedOnline());
    const wxString folder = DirHelper::getEcuSaveDir();
    // The name of the new log isn't known beforehand, so it is found as the one file missing from
    // this earlier list.
    const wxArrayString before = filesIn(folder, "*.quorlog");
    ASSERT_FALSE(frame->getController()->isLogging());

    // A marker with no log running goes nowhere the user sees.
    command(MF_ADD_LOG_MARKER);
    // That something does not appear can't be waited for with a condition; a fixed time gives a
    // wrong icon the chance to show up.
    EventPump::forMs(200);
    EXPECT_FALSE(statusIcon().EndsWith("wFile.png"));

    // The same command starts and stops recording, so the state is checked after each use.
    command(MF_TOGGLE_LOGGING);
    ASSERT_TRUE(frame->getController()->isLogging());
    wxString recorded;
    for (const wxString& log : filesIn(folder, "*.quorlog"))
        if (before.Index(log) == wxNOT_FOUND)
            recorded = log;
    ASSERT_FALSE(recorded.empty()) << "no new log in " << folder;
    EventPump::forMs(500);
    command(MF_ADD_LOG_MARKER);
    EXPECT_TRUE(statusIcon().EndsWith("wFile.png")) << statusIcon();
    // For a second, then the logo again.
    EXPECT_TRUE(EventPump::until([&] { return statusIcon().EndsWith("quorlogo-icon-16.png"); }, 3000))
        << statusIcon();
    EventPump::forMs(500);
    command(MF_TOGGLE_LOGGING);
    EXPECT_FALSE(frame->getController()->isLogging());

    // The marker packet, address 0, type 146, one payload byte 0 and its CRC, in the log.
    const std::string bytes = TempDir::readText(recorded);
    // Read only after logging has been stopped, and checked first so that an empty file is
    // reported as such and not as a lost marker.
    ASSERT_FALSE(bytes.empty()) << recorded;
    // The length is given because the packet holds zero bytes: built from the literal alone, the
    // string would end after its first byte and the search would prove next to nothing.
    const std::string marker("\x0A\x00\x92\x01\x00\xA0\x59", 7);
    EXPECT_NE(bytes.find(marker), std::string::npos) << recorded;
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLogCommandsTest, TheConverterOpensEmptyWithTheNewestLogOrWithAllOfThem)
{
    ASSERT_TRUE(startedOnline());
    const wxString folder = DirHelper::getEcuSaveDir();
    // Logs already in the folder would be offered by both commands and spoil the exact lists
    // expected below.
    for (const wxString& log : filesIn(folder, "*.quorlog"))
        wxRemoveFile(log);

    // None recorded yet: the user is told where the program looked.
    command(MF_CONVERT_LAST_LOG);
    command(MF_CONVERT_ALL_LOGS);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0], "Error: Couldn't find \"*.quorlog\" in dir: " + folder);
    EXPECT_TRUE(converters().empty());

    const wxString older = folder + "/older.quorlog";
    const wxString newer = folder + "/newer.quorlog";
    // Plain text will do as content, because the converter is only opened here and never told to
    // convert.
    TempDir::writeText(older, "old");
    TempDir::writeText(newer, "new");
    const wxDateTime now = wxDateTime::Now();
    // Only the modification time is set; null leaves the other times alone. Two files written in
    // quick succession could carry nearly equal times, so they are put two hours and one hour
    // back. Subtract changes the copy of now and returns a reference to it, which stays valid
    // until the end of the statement.
    wxFileName(older).SetTimes(nullptr, &(wxDateTime(now).Subtract(wxTimeSpan::Hours(2))), nullptr);
    wxFileName(newer).SetTimes(nullptr, &(wxDateTime(now).Subtract(wxTimeSpan::Hours(1))), nullptr);

    // Each command with the input files its converter should start with. The comparison includes
    // the order: the newest log comes first.
    const struct
    {
        int command;
        std::vector<wxString> inputs;
    } cases[] = {
        {MF_LOG_CSV_CONVERTER, {}},
        {MF_CONVERT_LAST_LOG, {newer}},
        {MF_CONVERT_ALL_LOGS, {newer, older}},
    };
    for (const auto& c : cases)
    {
        command(c.command);
        ASSERT_EQ(converters().size(), 1u);
        Raw2HighConverterDialog* converter = converters().front();
        EXPECT_TRUE(converter->IsShown());
        std::vector<wxString> inputs(converter->getInputFiles().begin(), converter->getInputFiles().end());
        EXPECT_EQ(inputs, c.inputs);
        converter->Close(true);
        // A closed top-level window is destroyed later, from the event loop. Waiting for that
        // keeps the count of one true for the next case; the converter pointer must not be used
        // afterwards.
        EXPECT_TRUE(EventPump::until([&] { return converters().empty(); }, 5000));
    }
    // Still the two boxes from the empty folder: none of the three cases added one.
    EXPECT_EQ(dialogs.boxes.size(), 2u);
}

TEST_F(MainFrameLogCommandsTest, TheExternalViewerGetsTheNewestCsvLogAsOneArgument)
{
    ASSERT_TRUE(loaded && opened);
    TempDir tools;
    const wxString viewer = tools.file("viewer.sh");
    const wxString heard = tools.file("heard.txt");
    // The script writes its argument count and its first argument on separate lines. A path passed
    // whole gives "1" and the path; one split at its spaces would give a higher count.
    TempDir::writeText(viewer, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + heard.ToStdString() + "'\n");
    ASSERT_TRUE(wxFileName(viewer).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));
    // The viewer is named in the settings the program starts with, so the script has to exist and
    // be executable before this.
    start("[environment]\nExtLogViewer=" + viewer.ToStdString() + "\n");
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    const wxString folder = DirHelper::getEcuSaveDir();

    command(MF_VIEW_LAST_LOG);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0], "Error: Couldn't find \"*.csv\" in dir: " + folder);

    // A name a shell would split and expand reaches the viewer as it stands.
    const wxString older = folder + "/first.csv";
    const wxString newest = folder + "/drive 2; $(touch x) .csv";
    TempDir::writeText(older, "a");
    TempDir::writeText(newest, "b");
    // Only the first file is moved back an hour; the other keeps the time of its writing and so is
    // the newest.
    const wxDateTime hourAgo = wxDateTime::Now().Subtract(wxTimeSpan::Hours(1));
    wxFileName(older).SetTimes(nullptr, &hourAgo, nullptr);
    command(MF_VIEW_LAST_LOG);
    // The shell creates the output file empty before printf fills it, so its existence isn't
    // enough. The count line "1\n" is two characters long; more than two means that the path has
    // begun to arrive.
    ASSERT_TRUE(EventPump::until([&] { return TempDir::readText(heard).find('\n') != std::string::npos &&
                                              TempDir::readText(heard).size() > 2; },
                                 5000));
    // Leaves time for the rest of the path, as the wait above can end on a partly written file.
    EventPump::forMs(200);
    EXPECT_EQ(TempDir::readText(heard), "1\n" + newest.ToStdString() + "\n");
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// The shipped setting names the maker's Windows viewer, which no Linux tree has: the row opens
// the newest recorded log in the program's own log viewer instead, in a frame of its own.
TEST_F(MainFrameLogCommandsTest, WithoutTheNamedViewerTheNewestLogOpensInTheOwnLogViewer)
{
    ASSERT_TRUE(loaded && opened);
    const wxString example = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    const struct
    {
        const char* what;
        std::string settings;
    } cases[] = {
        {"fresh tree", ""},
        {"a path that is not there", "[environment]\nExtLogViewer=/nowhere/QuorLogger.exe\n"},
        {"emptied", "[environment]\nExtLogViewer=\n"},
    };
    // All cases use the same ECU folder. The message for an empty folder can therefore be seen
    // only in the first one, and the logs copied there serve the later ones.
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        closeWindows();
        dialogs.boxes.clear();
        start(c.settings);
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
        const wxString folder = DirHelper::getEcuSaveDir();
        const wxString newest = folder + "/drive 2.quorlog";
        if (first)
        {
            // Nothing recorded yet: the row says where it looked.
            command(MF_VIEW_LAST_LOG);
            ASSERT_EQ(dialogs.boxes, std::vector<wxString>{"Error: Couldn't find \"*.quorlog\" in dir: " + folder});
            dialogs.boxes.clear();
            const wxString older = folder + "/first.quorlog";
            // Both files are copies of a real log, since the viewer has to read records from them.
            // With equal content the record count can't tell which was opened; the frame's title
            // does.
            ASSERT_TRUE(wxCopyFile(example, older));
            ASSERT_TRUE(wxCopyFile(example, newest));
            const wxDateTime hourAgo = wxDateTime::Now().Subtract(wxTimeSpan::Hours(1));
            wxFileName(older).SetTimes(nullptr, &hourAgo, nullptr);
            first = false;
        }
        command(MF_VIEW_LAST_LOG);
        GaugeCarrierFrame* shown = nullptr;
        MultiValueGraph* graph = nullptr;
        // The frame can be there before its graph has loaded, so the wait goes on until the graph
        // is initialized. Both pointers are set in the same pass: once graph is not null, shown is
        // valid too, which the check after the wait relies on.
        EXPECT_TRUE(EventPump::until(
            [&] {
                for (GaugeCarrierFrame* carrier : WindowLookup::topLevelsOf<GaugeCarrierFrame>(true))
                    if (carrier->GetTitle() == newest && (graph = WindowLookup::childOf<MultiValueGraph>(carrier)))
                    {
                        shown = carrier;
                        return graph->isInitialized();
                    }
                return false;
            },
            15000))
            << WindowLookup::windowTitles();
        ASSERT_NE(graph, nullptr);
        // The example log's 600 records.
        EXPECT_EQ(graph->recordCount(), 600);
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front();
        EXPECT_EQ(frame->getController()->getOfflineState(), 0) << "the main window stays on the ECU";
        shown->Close(true);
        EXPECT_TRUE(EventPump::until([&] { return WindowLookup::topLevelsOf<GaugeCarrierFrame>(true).empty(); }, 10000));
    }
}

TEST_F(MainFrameLogCommandsTest, MsqExportWritesTheEcuConfigurationIntoTheEcuFolder)
{
    ASSERT_TRUE(startedOnline());
    command(MF_MSQ_EXPORT);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const wxString prefix = "MSQ export: MSQ file has been saved to: ";
    ASSERT_TRUE(dialogs.boxes[0].StartsWith(prefix)) << dialogs.boxes[0];
    // The file name is taken from the message itself, which also proves that the path shown to the
    // user is the one written.
    const wxString path = dialogs.boxes[0].Mid(prefix.size());
    EXPECT_TRUE(path.StartsWith(DirHelper::getEcuSaveDir())) << path;
    EXPECT_TRUE(path.EndsWith(".msq")) << path;
    const std::string written = TempDir::readText(path);
    EXPECT_NE(written.find("<msq"), std::string::npos) << written.substr(0, 200);
}

TEST_F(MainFrameLogCommandsTest, FirmwareInfoNamesTheSourcesAndUploadAdvancedAsksForTheTables)
{
    ASSERT_TRUE(startedOnline());
    command(MF_FIRMWARE_INFO);
    // Comparing the whole list also proves that no second dialog came up.
    ASSERT_EQ(dialogs.kinds, std::vector<wxString>{"FirmwareInfoDialog"});
    const wxString text = dialogs.texts[0];
    EXPECT_TRUE(text.StartsWith("Firmware Info\nVersion: ")) << text;
    EXPECT_TRUE(text.Contains("\n\nRealtime source: ECU\nConfig source: ECU")) << text;

    // Cancelled: nothing is uploaded.
    command(MF_UPLOAD_ADVANCED);
    ASSERT_EQ(dialogs.kinds.size(), 2u);
    EXPECT_EQ(dialogs.kinds[1], "ConfigSwitchAdvancedUploadDialog");
    EXPECT_TRUE(dialogs.texts[1].StartsWith("Upload Advanced\n")) << dialogs.texts[1];
    EXPECT_EQ(frame->getConfigManager()->getMode(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainFrameLogCommandsTest, TheDescriptionCheckOfTheDevMenuSaysWhereItsLogIs)
{
    // Set before the program starts, so the menus are built with the flag already on. The
    // fixture's destructor restores it.
    BuildVariant::setConsole(true);
    ASSERT_TRUE(startedOnline());
    // Checked first, because otherwise a missing row would be sent on as a command with the id
    // wxNOT_FOUND.
    ASSERT_NE(menuItem("Dev", "ConfigChecker test"), wxNOT_FOUND);
    command(menuItem("Dev", "ConfigChecker test"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const wxString prefix = "ConfigChecker test: The description has been checked.\nSee ";
    ASSERT_TRUE(dialogs.boxes[0].StartsWith(prefix)) << dialogs.boxes[0];
    const wxString log = dialogs.boxes[0].Mid(prefix.size());
    EXPECT_TRUE(wxFileExists(log)) << log;
    EXPECT_TRUE(log.StartsWith(DirHelper::getDir(DirHelper::DIR_LOGS, true) + "configVerify-")) << log;
    // Every entry of the sample's menus opens a window: the log names none, and none is dropped.
    EXPECT_EQ(TempDir::readText(log), "");
    const UserMenuList& menus = MTConfigData::getGlobal()->m_userMenus;
    const int settings = menus.findMenu("Settings");
    // Has to stop the test: a negative index converted to size_t below would become a huge one.
    ASSERT_GE(settings, 0);
    bool line = false;
    for (const UserMenuItem& item : menus.getMenu(size_t(settings))->items)
        line = line || item.name == "tpsLine";
    EXPECT_TRUE(line) << "the throttle calibration line stays in the Settings menu";
}
