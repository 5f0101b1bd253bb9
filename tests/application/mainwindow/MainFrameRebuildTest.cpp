#include "application/mainwindow/MainFrame.h"

#include "application/app/FilePlayCommander.h"
#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "tools/configtransfer/CfgUploadDlg.h"
#include "tools/configtransfer/OrbelCfgUploadHelperDlg.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "shell/gui/WorkingDirDb.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "ecusim/EcuSimServer.h"
#include "support/CancelEvery.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/PlaybackTools.h"
#include "support/SerialNumberedLog.h"
#include "support/SettingsDir.h"
#include "support/ShownMainFrame.h"
#include "support/SimulatedK5.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/statusbr.h>
#include <wx/textdlg.h>
#include <wx/wxsqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const kK5Serial = "v0012345_u";
const char* const kOrbelSerial = "r3100_a";

// The objects a full rebuild hands to the tool-bar tools, by kind, in this order.
const std::vector<int> kSentKinds = {0, 13, 27, 18, 7, 19, 21, 22, 24, 23, 15};

// A groups database: name, then the start-up flags online, log, configuration.
void writeGroups(const wxString& path, const std::vector<std::pair<std::string, std::vector<int>>>& groups)
{
    wxSQLite3Database db;
    db.Open(path);
    db.ExecuteUpdate("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey VARCHAR(16), "
                     "show_on_startup INTEGER(1) DEFAULT '0', show_on_startup_offline_cfg INTEGER(1) DEFAULT '0', "
                     "show_on_startup_online INTEGER(1) DEFAULT '0');");
    for (const auto& group : groups)
    {
        wxSQLite3Statement insert = db.PrepareStatement(
            "INSERT INTO groups (name, show_on_startup_online, show_on_startup, show_on_startup_offline_cfg) "
            "VALUES (?, ?, ?, ?);");
        insert.Bind(1, wxString::FromUTF8(group.first.c_str()));
        for (int i = 0; i < 3; ++i)
            insert.Bind(i + 2, group.second[i]);
        insert.ExecuteUpdate();
    }
}

void writeConfig(const wxString& path, const std::string& serial, const wxDateTime& time)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    TempDir::writeText(path, serial.empty() ? "rpmMax=1F\n" : "# SerialNumber: " + serial + "\nrpmMax=1F\n");
    wxFileName(path).SetTimes(&time, &time, nullptr);
}

class MainFrameRebuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const wxString config = SettingsDir::configDir();
        wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        {
            wxSQLite3Database gauges;
            gauges.Open(config + "gauges-1280x1024.db");
            gauges.ExecuteUpdate("CREATE TABLE gauges (id INTEGER PRIMARY KEY, group_id INTEGER);");
        }
        writeGroups(config + "k5groups.db",
                    {{"K5 online", {1, 0, 0}}, {"K5 log", {0, 1, 0}}, {"K5 cfg", {0, 0, 1}}, {"K5 extra", {0, 1, 1}}});
        writeGroups(config + "orbelgroups.db", {{"Orbel log", {0, 1, 0}}, {"Orbel any", {1, 1, 1}}});
        settings = "debug_gaugesfile=gauges-1280x1024.db\n[devices/k5]\ngroupFile=k5groups.db\n"
                   "[devices/orbel]\ngroupFile=orbelgroups.db\n";
        k5Log = logs.file("k5-a.quorlog");
        k5Log2 = logs.file("k5-b.quorlog");
        orbelLog = logs.file("orbel.quorlog");
        writeLogOf(k5Log, kK5Serial);
        writeLogOf(k5Log2, kK5Serial);
        writeLogOf(orbelLog, kOrbelSerial);
    }
    // Root keys before the groups of the settings, extra groups after them.
    void build(const std::string& root = "", const std::string& groups = "")
    {
        frame = showMainFrame(root + "\n" + settings + "\n[gps]\nenabled=0\n" + groups + "\n");
        // The files helper wires the window's file roads; here the no-ECU file is the config.
        frame->setConfigManager(nullptr);
        // The playback tools, registered at the commander as the tool bar's tools register.
        playback = std::make_unique<PlaybackToolBar>();
        playback->handTo(frame->getController()->getFilePlayCommander());
    }
    // Gauge groups are shown only over a loaded description; these files name none that is
    // installed, so the one the input left is taken as loaded.
    static void takeDescriptionAsLoaded() { MTConfigData::getGlobal()->setLoaded(true); }
    void TearDown() override
    {
        // The tools leave the commander before it goes with the window.
        playback.reset();
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }
    // Makes the log the input as the file road does, and rebuilds.
    void openLog(const wxString& path)
    {
        bool done = false, loaded = false;
        frame->getController()->selectInputFile(path, [&](bool ok) {
            done = true;
            loaded = ok;
        });
        ASSERT_TRUE(EventPump::until([&] { return done; }, 20000)) << path;
        ASSERT_TRUE(loaded) << path;
        takeDescriptionAsLoaded();
        frame->RebuildGUI();
    }
    // The group manager's notices that a group was shown (16) or hidden (17) go the same way;
    // they are counted apart from the objects.
    static bool isGroupNotice(int kind) { return kind == 16 || kind == 17; }
    // So do the notices of the input (3, 4) and of the link's state (8), which follow the
    // controller rather than the rebuild.
    static bool isStateNotice(int kind) { return kind == 3 || kind == 4 || kind == 8; }
    size_t sentCount() const
    {
        size_t count = 0;
        for (const auto& sent : frame->getFrameLayoutHandler()->getSentObjects())
            count += isGroupNotice(sent.kind) || isStateNotice(sent.kind) ? 0 : 1;
        return count;
    }
    size_t sentAll() const { return frame->getFrameLayoutHandler()->getSentObjects().size(); }
    std::vector<int> sentKindsSince(size_t from) const
    {
        std::vector<int> kinds;
        const auto& sent = frame->getFrameLayoutHandler()->getSentObjects();
        for (size_t i = from; i < sent.size(); ++i)
            if (!isGroupNotice(sent[i].kind) && !isStateNotice(sent[i].kind))
                kinds.push_back(sent[i].kind);
        return kinds;
    }
    std::vector<std::pair<int, wxString>> noticesSince(size_t from) const
    {
        std::vector<std::pair<int, wxString>> notices;
        const auto& sent = frame->getFrameLayoutHandler()->getSentObjects();
        for (size_t i = from; i < sent.size(); ++i)
            if (isGroupNotice(sent[i].kind))
                notices.emplace_back(sent[i].kind, sent[i].text);
        return notices;
    }
    GaugeGroupManagerSQL* groups() const { return frame->getGaugeGroupManager(); }
    bool enabled(const wxString& key) const { return playback->enabled(key); }
    void firmwareUploaded()
    {
        FirmwareUploadedEvent event;
        frame->GetEventHandler()->ProcessEvent(event);
        ASSERT_TRUE(frame->isFirmwareUploaded());
    }

    // Rebuilding builds windows; GTK under Xvfb may answer a system colour as invalid then.
    ToolkitColourAssertsIgnored colourAsserts;
    SettingsDir dir;
    TempDir logs;
    std::string settings;
    wxString k5Log, k5Log2, orbelLog;
    MainFrame* frame = nullptr;
    std::unique_ptr<PlaybackToolBar> playback;
};
}

TEST(MainFrameNewestConfig, StrictlyLaterOfThisEcuWinsAndHiddenOnesAreLeftOut)
{
    TempDir root;
    const wxDateTime base(1, wxDateTime::Mar, 2024, 12, 0, 0);
    const auto at = [&](int minutes) { return base + wxTimeSpan::Minutes(minutes); };
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::pair<std::string, int>>> files;
        const char* expected;
    } cases[] = {
        {"empty tree", {}, ""},
        {"newest wins, subfolders too",
         {{"a/old.quorcfg", {kK5Serial, 0}}, {"b/c/new.quorcfg", {kK5Serial, 5}}, {"mid.quorcfg", {kK5Serial, 3}}},
         "b/c/new.quorcfg"},
        {"ties go to the first by path", {{"z.quorcfg", {kK5Serial, 4}}, {"m.quorcfg", {kK5Serial, 4}}}, "m.quorcfg"},
        {"hidden files and folders are left out",
         {{".new.quorcfg", {kK5Serial, 9}}, {".hid/new.quorcfg", {kK5Serial, 9}}, {"seen.quorcfg", {kK5Serial, 1}}},
         "seen.quorcfg"},
        {"another ECU's and unnamed files are not proposed",
         {{"other.quorcfg", {"v0099999_u", 9}}, {"plain.quorcfg", {"", 8}}, {"mine.quorcfg", {kK5Serial, 1}}},
         "mine.quorcfg"},
        {"other extensions are not configurations",
         {{"new.txt", {kK5Serial, 9}}, {"new.quorcfg.bak", {kK5Serial, 9}}, {"x.quorcfg", {kK5Serial, 0}}},
         "x.quorcfg"},
        {"no file of this ECU", {{"other.quorcfg", {"v0099999_u", 9}}}, ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const wxString folder = root.file(wxString::Format("case%d", n++));
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const auto& file : c.files)
            writeConfig(folder + "/" + file.first, file.second.first, at(file.second.second));
        const wxString expected = *c.expected ? folder + "/" + c.expected : wxString();
        EXPECT_EQ(MainFrame::newestConfigFor(folder, kK5Serial), expected) << c.name;
    }
    EXPECT_EQ(MainFrame::newestConfigFor(root.file("missing"), kK5Serial), "");
    EXPECT_EQ(MainFrame::newestConfigFor(root.file("case1"), ""), "") << "an ECU without serial number";
}

TEST_F(MainFrameRebuildTest, LogsOfOneKindRebuildLightlyAnotherKindFully)
{
    build();
    LogCapture log;
    size_t before = sentAll();
    openLog(k5Log);
    EXPECT_EQ(log.countContaining("isDeviceChanged: 1, m_prevDevice: -1, device: 1"), 1u);
    EXPECT_EQ(frame->getPrevDevice(), 1);
    EXPECT_FALSE(frame->isGaugesStartup());
    EXPECT_EQ(sentKindsSince(before), kSentKinds);
    using Notices = std::vector<std::pair<int, wxString>>;
    EXPECT_EQ(noticesSince(before), (Notices{{16, "K5 log"}}));
    EXPECT_EQ(groups()->getOpenGroups(), std::vector<wxString>{"K5 log"}) << "the mode-2 start-up group";
    EXPECT_EQ(log.countContaining("flag=2"), 1u);
    EXPECT_EQ(log.countContaining("MainFrame::initFrameLayout() - device: 1"), 1u);
    EXPECT_EQ(log.countContaining("MainFrame::OnFileParsed() - END"), 1u);

    // The user opens a second group; a log of the same kind keeps both and the layout.
    groups()->showGroup("K5 extra");
    before = sentCount();
    const size_t all = sentAll();
    openLog(k5Log2);
    EXPECT_EQ(log.countContaining("isDeviceChanged: 0, m_prevDevice: 1, device: 1"), 1u);
    EXPECT_EQ(sentCount(), before) << "a light rebuild sends no objects";
    EXPECT_EQ(noticesSince(all), (Notices{{17, "K5 extra"}, {17, "K5 log"}, {16, "K5 log"}, {16, "K5 extra"}}))
        << "hidden and restored";
    const std::vector<wxString> both = {"K5 log", "K5 extra"};
    EXPECT_EQ(groups()->getOpenGroups(), both);
    for (const wxString& group : both)
        EXPECT_TRUE(groups()->isGroupShown(group)) << group;
    EXPECT_EQ(log.countContaining("MainFrame::initFrameLayout() - device: 1"), 1u) << "the layout stays";
    EXPECT_EQ(log.countContaining("flag="), 1u) << "no start-up group the second time";

    // A log of the Orbel display loads its layout, forgets the groups, shows its own.
    before = sentAll();
    openLog(orbelLog);
    EXPECT_EQ(log.countContaining("isDeviceChanged: 1, m_prevDevice: 1, device: 2"), 1u);
    EXPECT_EQ(frame->getPrevDevice(), 2);
    EXPECT_EQ(sentKindsSince(before), kSentKinds);
    EXPECT_EQ(noticesSince(before), (Notices{{17, "K5 extra"}, {17, "K5 log"}, {16, "Orbel log"}}));
    EXPECT_EQ(log.countContaining("MainFrame::initFrameLayout() - device: 2"), 1u);
    EXPECT_EQ(groups()->getOpenGroups(), std::vector<wxString>{"Orbel log"});
    EXPECT_EQ(groups()->getGroupsDatabaseName(), SettingsDir::configDir() + "orbelgroups.db");
}

TEST_F(MainFrameRebuildTest, ConfigurationFileShowsModeThreeAndReplayFollowsTheRecords)
{
    build();
    openLog(k5Log);
    ASSERT_GT(frame->getController()->getLogHistory()->getRecordCount(LogHistoryMgr::LHK_REALTIME), 0);
    for (const char* key : {"Play", "PlaySpeed", "Repeat"})
        EXPECT_TRUE(enabled(key)) << key;

    // A configuration file empties the history: the replay tools are not enabled again.
    const wxString cfg = logs.file("k5.quorcfg");
    writeConfig(cfg, kK5Serial, wxDateTime::Now());
    frame->getController()->getFilePlayCommander()->enableTools(false);
    frame->getController()->selectInputQuorCfg(cfg);
    ASSERT_EQ(frame->getController()->getOfflineState(), 2);
    LogCapture log;
    // Another kind first, so that the start-up group is chosen for the file.
    frame->getController()->getFirmwareInfo().setSerialNumber(kOrbelSerial);
    takeDescriptionAsLoaded();
    frame->RebuildGUI();
    EXPECT_EQ(log.countContaining("flag=3"), 1u);
    EXPECT_EQ(groups()->getOpenGroups(), std::vector<wxString>{"Orbel any"});
    for (const char* key : {"Play", "PlaySpeed", "Repeat"})
        EXPECT_FALSE(enabled(key)) << key;
    // Play and Repeat are not enabled over an empty history.
    frame->getController()->getFilePlayCommander()->enablePlayTool(true);
    frame->getController()->getFilePlayCommander()->enableRepeatTool(true);
    EXPECT_FALSE(enabled("Play"));
    EXPECT_FALSE(enabled("Repeat"));
    frame->getController()->getFirmwareInfo().setSerialNumber(kK5Serial);
    takeDescriptionAsLoaded();
    frame->RebuildGUI();
    EXPECT_EQ(groups()->getOpenGroups(), std::vector<wxString>{"K5 cfg"}) << "first flagged row of mode 3";
}

TEST_F(MainFrameRebuildTest, ClosingTheWindowWritesTheLayoutOfTheGroupsStillShown)
{
    {
        wxSQLite3Database gauges;
        gauges.Open(SettingsDir::configDir() + "gauges-1280x1024.db");
        gauges.ExecuteUpdate("DROP TABLE gauges;");
        gauges.ExecuteUpdate("CREATE TABLE gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), type VARCHAR(32), x "
                             "INTEGER, y INTEGER, width INTEGER, height INTEGER, descriptor VARCHAR(32), theme "
                             "VARCHAR(32), group_id INTEGER);");
        // A gauge of "K5 log", the mode-2 start-up group.
        gauges.ExecuteUpdate("INSERT INTO gauges (name, type, x, y, width, height, group_id) VALUES ('rpm', "
                             "'Digital', 40, 30, 200, 100, 2);");
    }
    build();
    openLog(k5Log);
    ASSERT_TRUE(groups()->isGroupShown("K5 log"));
    const std::vector<GaugeCarrierBase*>* carriers = groups()->getGroupCarriers("K5 log");
    ASSERT_TRUE(carriers != nullptr && carriers->size() == 1u);
    auto* gaugeFrame = dynamic_cast<GaugeCarrierFrame*>(carriers->front());
    ASSERT_NE(gaugeFrame, nullptr);
    gaugeFrame->Move(310, 220);

    // What the window's close does for the groups before the window goes.
    frame->saveGaugeGroups();
    EXPECT_FALSE(groups()->isGroupShown("K5 log"));
    playback.reset();
    destroyMainFrame(frame);
    frame = nullptr;
    EventPump::forMs(20);
    wxSQLite3Database gauges;
    gauges.Open(SettingsDir::configDir() + "gauges-1280x1024.db");
    wxSQLite3ResultSet row = gauges.ExecuteQuery("SELECT x, y FROM gauges;");
    ASSERT_TRUE(row.NextRow());
    EXPECT_EQ(wxPoint(row.GetInt(0), row.GetInt(1)), wxPoint(310, 220));
}

TEST_F(MainFrameRebuildTest, UnknownDeviceAndMissingDatabasesPassSilently)
{
    // Gauge groups only for the K5: the Orbel display's log shows none, not the K5's.
    settings = "debug_gaugesfile=gauges-1280x1024.db\n[devices/k5]\ngroupFile=k5groups.db\n";
    build();
    openLog(k5Log);
    EXPECT_EQ(groups()->getOpenGroups(), std::vector<wxString>{"K5 log"});
    LogCapture log;
    openLog(orbelLog);
    EXPECT_TRUE(groups()->getOpenGroups().empty());
    EXPECT_FALSE(groups()->isDatabaseOpen());
    EXPECT_TRUE(groups()->getGroupMenu()->GetMenuItems().empty());
    EXPECT_EQ(log.countContaining("no start-up group: GGME_DB_NOT_FOUND"), 1u);
    EXPECT_EQ(log.countContaining("MainFrame::OnFileParsed() - END"), 1u);
}

TEST_F(MainFrameRebuildTest, StatusTextsAndTheLiveAnalyzerDoNotOutliveTheRebuild)
{
    build();
    auto* analyzer = new wxFrame(frame, wxID_ANY, "analyzer", wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_FRAME_STYLE, "VE Live Analyze");
    analyzer->Show();
    for (int field = 0; field < frame->GetStatusBar()->GetFieldsCount(); ++field)
        frame->GetStatusBar()->SetStatusText("old", field);
    openLog(k5Log);
    // A top-level window goes in the next idle time.
    EventPump::forMs(20);
    EXPECT_EQ(wxWindow::FindWindowByName("VE Live Analyze"), nullptr);
    for (int field = 0; field < frame->GetStatusBar()->GetFieldsCount(); ++field)
    {
        if (field != 3)
        {
            EXPECT_EQ(frame->GetStatusBar()->GetStatusText(field), "") << field;
        }
    }
    EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(3).StartsWith(" Config: "));

    // Without an analyzer window the rebuild goes on as well.
    LogCapture log;
    frame->RebuildGUI();
    EXPECT_EQ(log.countContaining("MainFrame::OnFileParsed() - END"), 1u);
}

TEST_F(MainFrameRebuildTest, K5FirmwareUploadProposesTheNewestConfigAndCancelValidates)
{
    build();
    openLog(k5Log);
    const wxString ecuDir = DirHelper::getDir(1, true);
    const wxDateTime now = wxDateTime::Now();
    writeConfig(ecuDir + "car/older.quorcfg", kK5Serial, now - wxTimeSpan::Hours(2));
    writeConfig(ecuDir + "car/sub/newest.quorcfg", kK5Serial, now - wxTimeSpan::Hours(1));
    writeConfig(ecuDir + "other/later.quorcfg", "v0099999_u", now);
    writeConfig(ecuDir + ".hidden.quorcfg", kK5Serial, now);

    struct Case
    {
        int answer;
        const char* typed;
        bool uploads;
    } cases[] = {{wxID_CANCEL, nullptr, false}, {wxID_OK, nullptr, true}, {wxID_OK, "/chosen/by/hand.quorcfg", true}};
    for (const Case& c : cases)
    {
        firmwareUploaded();
        LogCapture log;
        wxString proposed = "-";
        {
            DialogTestSupport::WhenModal<CfgUploadDlg> answer([&](CfgUploadDlg* d) {
                proposed = d->getPath();
                if (c.typed)
                    d->getPathField()->SetValue(c.typed);
                d->EndModal(c.answer);
            });
            frame->RebuildGUI();
        }
        EXPECT_EQ(proposed, ecuDir + "car/sub/newest.quorcfg") << c.answer;
        const wxString uploaded = c.typed ? wxString(c.typed) : proposed;
        EXPECT_EQ(log.countContaining("uploading " + uploaded), c.uploads ? 1u : 0u) << c.answer;
        EXPECT_EQ(log.countContaining("no config uploaded, validating"), c.uploads ? 0u : 1u) << c.answer;
        EXPECT_FALSE(frame->isFirmwareUploaded());
        EXPECT_FALSE(frame->isValidateOnConnect());
        EXPECT_EQ(log.countContaining("MainFrame::OnFileParsed() - END"), 1u);
    }

    // Without a file of this ECU the dialog opens empty.
    wxRemoveFile(ecuDir + "car/older.quorcfg");
    wxRemoveFile(ecuDir + "car/sub/newest.quorcfg");
    firmwareUploaded();
    wxString proposed = "-";
    {
        DialogTestSupport::WhenModal<CfgUploadDlg> answer([&](CfgUploadDlg* d) {
            proposed = d->getPath();
            d->EndModal(wxID_CANCEL);
        });
        frame->RebuildGUI();
    }
    EXPECT_EQ(proposed, "");

    // No firmware upload, no question.
    CancelEvery<CfgUploadDlg> none;
    frame->RebuildGUI();
    EXPECT_EQ(none.count, 0);
}

TEST_F(MainFrameRebuildTest, OrbelQuestionAnswersOneToThree)
{
    build();
    openLog(orbelLog);
    const wxString ecuDir = DirHelper::getDir(1, true);
    writeConfig(ecuDir + "orbel/saved.quorcfg", kOrbelSerial, wxDateTime::Now());
    struct Case
    {
        int answer;
        int proposals;
        int fileChoices;
    } cases[] = {{OrbelCfgUploadHelperDlg::ANSWER_SKIP, 0, 0},
                 {OrbelCfgUploadHelperDlg::ANSWER_EARLIER_CONFIG, 1, 0},
                 {OrbelCfgUploadHelperDlg::ANSWER_DEFAULT_CONFIG, 0, 1},
                 {wxID_CANCEL, 0, 0}};
    for (const Case& c : cases)
    {
        firmwareUploaded();
        const bool validateBefore = frame->isValidateOnConnect();
        LogCapture log;
        int questions = 0, proposals = 0, fileChoices = 0;
        wxString proposed, fileTitle;
        {
            DialogTestSupport::WhenModal<OrbelCfgUploadHelperDlg> question([&](OrbelCfgUploadHelperDlg* d) {
                ++questions;
                // Pressing the answer's button, as the user does.
                if (wxButton* button = d->getButton(c.answer))
                    DialogTestSupport::click(button);
                else
                    d->EndModal(c.answer);
            });
            DialogTestSupport::WhenModal<CfgUploadDlg> proposal([&](CfgUploadDlg* d) {
                ++proposals;
                proposed = d->getPath();
                d->EndModal(wxID_CANCEL);
            });
            // The native file chooser cannot be ended from a timer: it is answered before it
            // shows; the other dialogs come up for the timers above.
            FileChooserAnswer file(wxString(), wxID_NONE);
            frame->RebuildGUI();
            fileChoices = file.shown - file.others;
            fileTitle = file.title;
        }
        EXPECT_EQ(questions, 1) << c.answer;
        EXPECT_EQ(proposals, c.proposals) << c.answer;
        EXPECT_EQ(fileChoices, c.fileChoices) << c.answer;
        if (c.proposals)
        {
            EXPECT_EQ(proposed, ecuDir + "orbel/saved.quorcfg");
        }
        if (c.fileChoices)
        {
            EXPECT_EQ(fileTitle, "Select config file to upload");
        }
        // Nothing chosen: nothing uploaded, and the Orbel display gets no validation notice.
        EXPECT_EQ(log.countContaining("uploading "), 0u) << c.answer;
        EXPECT_EQ(log.countContaining("no config uploaded, validating"), 0u) << c.answer;
        // Also "Skip config upload" leaves a whole window and is not asked again.
        EXPECT_EQ(log.countContaining("MainFrame::OnFileParsed() - END"), 1u) << c.answer;
        EXPECT_FALSE(frame->isFirmwareUploaded()) << c.answer;
        EXPECT_EQ(frame->isValidateOnConnect(), c.answer == OrbelCfgUploadHelperDlg::ANSWER_SKIP && validateBefore)
            << c.answer;
    }
    CancelEvery<OrbelCfgUploadHelperDlg> again;
    frame->RebuildGUI();
    EXPECT_EQ(again.count, 0) << "the skipped question does not come back";
}

TEST_F(MainFrameRebuildTest, RebuildFromTheUploadDialogsLoopWaitsForTheRunningOne)
{
    build();
    openLog(k5Log);
    firmwareUploaded();
    LogCapture log;
    size_t endsInside = 0;
    {
        DialogTestSupport::WhenModal<CfgUploadDlg> answer([&](CfgUploadDlg* d) {
            // A device notice arriving while the question is open.
            frame->RebuildGUI();
            endsInside = log.countContaining("MainFrame::OnFileParsed() - END");
            d->EndModal(wxID_CANCEL);
        });
        frame->RebuildGUI();
    }
    EXPECT_EQ(endsInside, 0u) << "the nested rebuild did not run inside the first";
    EXPECT_EQ(log.countContaining("a rebuild is running, this one follows it"), 1u);
    EXPECT_EQ(log.countContaining("isDeviceChanged: "), 2u) << "it ran afterwards";
    EXPECT_EQ(log.countContaining("MainFrame::OnFileParsed() - END"), 2u);
    EXPECT_EQ(log.countContaining("no config uploaded, validating"), 1u) << "the question was not repeated";
    // And the window is usable for the next one.
    frame->RebuildGUI();
    EXPECT_EQ(log.countContaining("MainFrame::OnFileParsed() - END"), 3u);
}

namespace
{
class MainFrameRebuildOnlineTest : public MainFrameRebuildTest
{
protected:
    MainFrameRebuildOnlineTest() { SimulatedK5::installFirmwareHeader(); }

    CancelEvery<wxTextEntryDialog> nameTheEcu;
    SimulatedK5 k5;
    EcuSimServer& server = k5.server;
};
}

TEST_F(MainFrameRebuildOnlineTest, ConnectionRebuildsWithTheOnlineGroupAndLeavesReplayAlone)
{
    ASSERT_TRUE(server.openPty()) << server.error();
    build(k5.portLines(), SimulatedK5::serialSection());
    // After the window's own log targets are in place.
    LogCapture log;
    ASSERT_TRUE(EventPump::until([&] { return frame->getPrevDevice() == 1; }, 30000));
    EXPECT_TRUE(frame->getController()->isConnected());
    EXPECT_EQ(log.countContaining("flag=1"), 1u);
    EXPECT_EQ(frame->getPrevDevice(), 1);
    EXPECT_EQ(groups()->getOpenGroups(), std::vector<wxString>{"K5 online"});
    EXPECT_FALSE(enabled("Play")) << "online, the replay tools are left alone";
}
