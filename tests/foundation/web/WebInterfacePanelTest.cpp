/*
 * Drives the web package panel from end to end against a loopback HTTP server, with settings,
 * cache folder and message boxes under test control. A test routes replies on the server, fills a
 * panel descriptor, opens the panel and pumps events until the list fetch has ended; then it
 * clicks, selects, downloads, drops files or sends notices, and checks rows, boxes, requests and
 * files on disk. The helpers that send events act at once, while network and install steps need
 * EventPump to run. The fixture owns the server, the gate and the panel, and the panel has to be
 * deleted before the other two go.
 */
#include "shell/gui/WebInterfacePanel.h"

#include "PackageZip.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "shell/gui/createFirmwareWebPanel.h"
#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "foundation/web/DataTransferMgr.h"
#include "foundation/web/FirmwareInstallService.h"
#include "foundation/web/FirmwarePackChecker.h"
#include "foundation/web/PackageInstallServiceBase.h"
#include "support/HttpTestServerSetting.h"
#include "foundation/web/ServerAddressPolicy.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/stopwatch.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// The expression is tied to the end of the name but has no anchor at the front. By itself it
// therefore does not rule out a path before the name, as in "../../x/k5_firmware_1.0.4.zip" below,
// which the panel still has to refuse.
const char* const kFirmwarePattern = "(orbel|k5)_firmware_[0-9]{1}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.zip$";

// Installs nothing; each call waits until the test lets it go, so the test sees every step.
struct InstallGate
{
    // Counts the install calls begun so far. Call number n goes on once released has reached n, so
    // a test lets exactly one more call finish with each increment of released.
    std::atomic<int> entered{0};
    std::atomic<int> released{0};
    std::mutex mutex;
    // Written under the mutex during an install. The test reads it without the lock, so it may do
    // that only after the install progress is gone and no call is running.
    std::vector<wxString> names;
};

// Stands in for a real installer through the descriptor's installService. The files it is told to
// install need not exist, because it just notes their names.
class GatedInstaller : public PackageInstallServiceBase
{
public:
    explicit GatedInstaller(InstallGate* gate) : m_gate(gate) {}
    int install(const wxString& fileName, const WebPanelDesc&) override
    {
        {
            std::lock_guard<std::mutex> lock(m_gate->mutex);
            m_gate->names.push_back(fileName);
        }
        // The increment gives this call its own number in one atomic step. The second call gets 2
        // and waits until released is 2, even if the first was let go long before.
        const int me = ++m_gate->entered;
        // The limit matters when an assertion ends a test early and nobody raises released any
        // more: the call then returns after 20 seconds instead of waiting without end.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_gate->released.load() < me && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }

private:
    // Not owned. The gate must outlive the installer, including a call that is still waiting.
    InstallGate* m_gate;
};

// Ends each line with a newline, the last one too. An empty list gives an empty body.
std::string packageLines(std::initializer_list<const char*> lines)
{
    std::string body;
    for (const char* line : lines)
        body += std::string(line) + "\n";
    return body;
}

// Reads the cells from the top row down, so comparing the result checks the sort order as well as
// the texts.
std::vector<wxString> column(wxListCtrl* list, int col)
{
    std::vector<wxString> texts;
    for (long row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(list->GetItemText(row, col));
    return texts;
}

// Sends the event a header click would send. ProcessEvent runs the handlers before it returns, so
// the new order can be checked on the next line without pumping events.
void clickColumn(wxListCtrl* list, int col)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
    event.SetEventObject(list);
    event.m_col = col;
    list->GetEventHandler()->ProcessEvent(event);
}

// Adds the row to the selection and leaves other rows as they are, so two calls select two rows.
void select(wxListCtrl* list, long row)
{
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

class WebInterfacePanelTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, and before the fixture's members are destroyed, so the
    // panel goes while the server and the gate still exist.
    void TearDown() override { closePanel(); }

    wxString base() const { return wxString::FromUTF8(m_server.baseUrl()); }

    // The server speaks plain http, so the test server's setting has to be in place before the
    // panel makes its first request. An empty handler makes the panel read the server's index page
    // instead of asking a script.
    WebPanelDesc desc(const char* handler = "list.php")
    {
        allowHttpTestServer();
        WebPanelDesc d("Packages");
        d.baseServer = base();
        d.handler = handler;
        d.localFolder = "fw";
        d.categories["k5"] = "k5firmware";
        d.filePattern = kFirmwarePattern;
        d.actionLabels[0] = "Install Firmware";
        d.actionLabels[1] = "Reinstall Firmware";
        d.installLabel = "(Re)Install Firmware";
        d.timeoutSec = 10;
        return d;
    }
    // For tests that need real results: packages are unpacked into the projects folder and the
    // status column is filled in. With plain desc() neither service is set.
    WebPanelDesc firmwareDesc()
    {
        WebPanelDesc d = desc();
        d.statusChecker = new FirmwarePackChecker;
        d.installService = new FirmwareInstallService;
        return d;
    }

    // init() starts the first list fetch, so most tests call waitForList() next. The panel is
    // stored before init() so that TearDown can delete it whatever follows.
    WebInterfacePanel* open(const WebPanelDesc& d)
    {
        m_panel = new WebInterfacePanel(nullptr, wxID_ANY, "webize");
        m_panel->init(d);
        return m_panel;
    }
    // True means that the fetch has ended, not that it succeeded: an empty reply or a time-out
    // ends it as well. Tests that care look at the rows or the boxes afterwards.
    bool waitForList(int ms = 10000)
    {
        return EventPump::until([this] { return !m_panel->isListFetchRunning(); }, ms);
    }
    void closePanel()
    {
        if (!m_panel)
            return;
        // Lets events that are already queued reach the panel while it still exists.
        EventPump::forMs(20);
        delete m_panel;
        m_panel = nullptr;
    }
    // The "fw/" part must match localFolder in desc(), or the tests would look in a folder the
    // panel does not use.
    static wxString cached(const wxString& name)
    {
        return DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + "fw/" + name;
    }
    static wxString projects() { return DirHelper::getDir(DirHelper::DIR_PROJECTS, true); }
    // Packs one folder with one file in it. Tests prove an install by finding that file under the
    // projects folder, so the folder name has to differ between packages.
    static std::string firmwareZip(const std::string& folder)
    {
        return PackageZip::bytesOf({{folder + "/", ""}, {folder + "/quor.hex", ":00000001FF"}});
    }

    // Members are destroyed in reverse order, so the settings directory, declared first, outlasts
    // the server, the recorder and the gate.
    SettingsDir m_settings;
    HttpTestServer m_server;
    ModalRecorder m_boxes;
    InstallGate m_gate;
    WebInterfacePanel* m_panel = nullptr;
};
}

// The bare "Wrong panel descriptor!" over an empty window told nobody what to set.
TEST_F(WebInterfacePanelTest, FactoryWithoutSettingsRejectsItsDescriptorNamingTheMissingSettingInBoxAndWindow)
{
    const wxString missing = "No web server is set: give its address as \"baseserver\" in the group [webservice] "
                             "of k5gui.cfg (with \"handler\", the script that lists the packages).";
    // desc() is not called here, so no server address is set when the factory runs.
    WebInterfacePanel* panel = createFirmwareWebPanel(nullptr);
    m_panel = panel;
    // The box is already recorded when the factory returns; no events are pumped in between.
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].message, "Wrong panel descriptor!\n" + missing);
    EXPECT_EQ(m_boxes.shown[0].caption, "Error");
    ASSERT_EQ(panel->GetChildren().size(), 1u);
    auto* why = dynamic_cast<wxStaticText*>(panel->GetChildren()[0]);
    ASSERT_NE(why, nullptr);
    // Wrapped to the window's width.
    wxString shown = why->GetLabel();
    // Wrapping puts line breaks where spaces were. Turning them back makes the comparison
    // independent of the window's width and the font.
    shown.Replace("\n", " ");
    EXPECT_EQ(shown.ToStdString(), missing.ToStdString());
    EXPECT_EQ(panel->GetTitle(), "webize");
    EXPECT_EQ(panel->GetName(), "FirmwareWebPanel");
    EXPECT_EQ(panel->getTransferMgr(), nullptr);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(WebInterfacePanelTest, FactoryAsksTheServerForFirmwarePackages)
{
    m_server.route("/fw.php", HttpTestServer::text(200, packageLines({"k5_firmware_1.2.3.zip|1024|2011-05-27"})));
    // The file must be written before the factory is called, because the factory takes the server
    // and the handler from it. The last line permits the plain http address.
    SettingsDir::writeFile(0, "[webservice]\nbaseserver=" + m_server.baseUrl() + "\nhandler=fw.php\n" +
                                  kAllowHttpTestServerLine);
    m_panel = createFirmwareWebPanel(nullptr);
    ASSERT_TRUE(waitForList());
    EXPECT_TRUE(m_boxes.shown.empty()) << (m_boxes.shown.empty() ? wxString() : m_boxes.shown[0].message);
    ASSERT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_server.requests()[0].target, "/fw.php?command=list&type=k5firmware");
    EXPECT_EQ(m_panel->GetTitle(), "Firmware package downloader and installer");
    // The settings above give no time-out, so 15 is the value the panel has without one.
    EXPECT_EQ(m_panel->getDesc().timeoutSec, 15);
    EXPECT_EQ(m_panel->getInstallButton()->GetLabel(), "(Re)Install Firmware");
    EXPECT_EQ(m_panel->getUploadButton(), nullptr);
    EXPECT_EQ(m_panel->getWebList()->GetItemCount(), 1);
}

TEST_F(WebInterfacePanelTest, LineReplyMakesRowsNameDescendingAndOneClickAscends)
{
    // Four of the eight lines are refused: the one with two fields, the one with an empty date,
    // the one with a path in its name and the one that does not fit the pattern. A size of 0 or
    // "abc" does not cost a line its row; the size just shows as not available.
    m_server.route("/list.php", HttpTestServer::text(200, packageLines({
                                                              "k5_firmware_1.0.1.zip|1024|2011-05-27",
                                                              "k5_firmware_1.0.2.zip|2048",
                                                              "k5_firmware_1.0.3.zip|2048|",
                                                              "../../x/k5_firmware_1.0.4.zip|1|d",
                                                              "k5_firmware_1.0.5.zip|0|d",
                                                              "k5_firmware_1.0.6.zip|abc|d",
                                                              "k5_firmware_1.0.7.zip|99999999999|d",
                                                              "readme.txt|1|d",
                                                          })));
    open(desc());
    ASSERT_TRUE(waitForList());
    wxListCtrl* list = m_panel->getWebList();
    EXPECT_EQ(m_server.requests()[0].target, "/list.php?command=list&type=k5firmware");
    // The server sent the names in ascending order, so this order shows that the panel sorts the
    // rows itself.
    EXPECT_EQ(column(list, 0), (std::vector<wxString>{"k5_firmware_1.0.7.zip", "k5_firmware_1.0.6.zip",
                                                      "k5_firmware_1.0.5.zip", "k5_firmware_1.0.1.zip"}));
    EXPECT_EQ(column(list, 1), (std::vector<wxString>{"d", "d", "d", "2011-05-27"}));
    EXPECT_EQ(column(list, 2), (std::vector<wxString>{"2.0 GB", "Not available", "Not available", "1.0 KB"}));
    // The item data holds the size in bytes, cut to the largest 32-bit signed value: 99999999999
    // becomes 2147483647, which is shown as 2.0 GB.
    EXPECT_EQ(list->GetItemData(0), 2147483647);

    // The list is already sorted by name, descending, so a click on that column turns the order
    // round.
    clickColumn(list, 0);
    EXPECT_EQ(column(list, 0), (std::vector<wxString>{"k5_firmware_1.0.1.zip", "k5_firmware_1.0.5.zip",
                                                      "k5_firmware_1.0.6.zip", "k5_firmware_1.0.7.zip"}));
}

TEST_F(WebInterfacePanelTest, SizeAndDateSortByValueAndStatusSortsNothing)
{
    open(desc());
    ASSERT_TRUE(waitForList());
    wxListCtrl* web = m_panel->getWebList();
    for (const char* line : {"k5_firmware_1.0.1.zip|9216|2011-05-01", "k5_firmware_1.0.2.zip|10240|2011-05-02",
                             "k5_firmware_1.0.3.zip|700|2011-05-03"})
        ASSERT_EQ(m_panel->addPackageRow(line, web), 0);
    // The first click on a column that was not sorted yet gives descending order.
    clickColumn(web, 2);
    // As text, "9.0 KB" would come before "10.0 KB" in descending order. This result needs the
    // byte counts 10240, 9216 and 700.
    EXPECT_EQ(column(web, 2), (std::vector<wxString>{"10.0 KB", "9.0 KB", "700 B"}));
    clickColumn(web, 2);
    EXPECT_EQ(column(web, 2), (std::vector<wxString>{"700 B", "9.0 KB", "10.0 KB"}));
    // The size column was left ascending, yet the date column starts descending: the direction is
    // not carried over to a newly clicked column.
    clickColumn(web, 1);
    EXPECT_EQ(column(web, 1), (std::vector<wxString>{"2011-05-03", "2011-05-02", "2011-05-01"}));
    // Dates as the server wrote them go by time too, not by their text.
    web->DeleteAllItems();
    for (const char* line : {"k5_firmware_1.0.1.zip|1|9 May 2011", "k5_firmware_1.0.2.zip|1|10 May 2011"})
        ASSERT_EQ(m_panel->addPackageRow(line, web), 0);
    // Deleting the rows does not reset the sort state. The date column was descending, so this
    // click makes it ascending, and 9 May comes first although "10 May" is the smaller text.
    clickColumn(web, 1);
    EXPECT_EQ(column(web, 1), (std::vector<wxString>{"9 May 2011", "10 May 2011"}));

    wxListCtrl* local = m_panel->getLocalList();
    for (const char* line : {"k5_firmware_1.0.2.zip|1|d", "k5_firmware_1.0.1.zip|1|d"})
        ASSERT_EQ(m_panel->addPackageRow(line, local), 0);
    local->SetItem(0, 3, "Not installed");
    local->SetItem(1, 3, "Installed");
    clickColumn(local, 3);
    // One click would prove nothing, since descending text order already has "Not installed" on
    // top. A second click would move "Installed" up if the column were sorted, and the rows must
    // stay put.
    clickColumn(local, 3);
    EXPECT_EQ(column(local, 0), (std::vector<wxString>{"k5_firmware_1.0.2.zip", "k5_firmware_1.0.1.zip"}));
}

TEST_F(WebInterfacePanelTest, HtmlIndexIsReadWhenThereIsNoHandler)
{
    m_server.route("/", HttpTestServer::text(
                            200, "<html><body><table>\n"
                                 "<tr><td valign=\"top\"><img src=\"/icons/compressed.gif\" alt=\"[   ]\"></td><td><a "
                                 "href=\"k5_firmware_1.1.87.zip\">k5_firmware_1.1.87.zip</a></td><td "
                                 "align=\"right\">2011-05-27 10:20  </td><td align=\"right\">1.2M</td><td>&nbsp;</td></tr>\n"
                                 "</table></body></html>\n"));
    // With no handler the request goes to "/" without a query.
    open(desc(""));
    ASSERT_TRUE(waitForList());
    EXPECT_EQ(m_server.requests()[0].target, "/");
    wxListCtrl* list = m_panel->getWebList();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "k5_firmware_1.1.87.zip");
    // The index gives hours and minutes; the seconds are filled in as 00.
    EXPECT_EQ(list->GetItemText(0, 1), "2011-05-27 10:20:00");
    // The rounded size from the index is turned back into bytes: 1.2 * 1048576 = 1258291.2, cut to
    // 1258291.
    EXPECT_EQ(list->GetItemData(0), 1258291);
}

TEST_F(WebInterfacePanelTest, EmptyReplyKeepsTheRowsAndSaysTheServerIsNotAvailable)
{
    m_server.route("/list.php", HttpTestServer::text(200, packageLines({"k5_firmware_1.0.1.zip|1024|d"})));
    open(desc());
    ASSERT_TRUE(waitForList());
    // Replaces the first route, so the same address now answers with success and an empty body.
    // That counts as an unavailable server, not as an empty package list.
    m_server.route("/list.php", HttpTestServer::text(200, ""));
    m_panel->startListFetch();
    ASSERT_TRUE(waitForList());
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].message,
              "The server (" + base() +
                  "/list.php) is not available.\nMaybe the server is offline, or this computer is not connected to "
                  "the internet.");
    EXPECT_EQ(m_boxes.shown[0].caption, "Error");
    // The row of the first fetch is still there, so a failed fetch must not clear the list before
    // it has an answer.
    EXPECT_EQ(m_panel->getWebList()->GetItemCount(), 1);
    EXPECT_FALSE(m_panel->getLoadingText()->IsShown());
}

TEST_F(WebInterfacePanelTest, SilentServerTimesOutWithoutStoppingTheGui)
{
    HttpTestServer::Response slow = HttpTestServer::text(200, packageLines({"k5_firmware_1.0.9.zip|1|d"}));
    // One byte at a time with four seconds of pause: the reply has begun but cannot be complete
    // within the one-second time-out.
    slow.chunkSize = 1;
    slow.pauseMs = 4000;
    m_server.route("/list.php", slow);
    WebPanelDesc d = desc();
    d.timeoutSec = 1;
    open(d);
    // Added by hand while the fetch is still running, so that there is a row which the time-out
    // must leave alone.
    ASSERT_EQ(m_panel->addPackageRow("k5_firmware_1.0.1.zip|1|d", m_panel->getWebList()), 0);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(EventPump::until([this] { return !m_boxes.shown.empty(); }, 5000));
    // The bound lies above the time-out of 1 second and below the pause of 4, so the fetch was
    // ended by the time-out and not by data from the server.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
    EXPECT_EQ(m_boxes.shown[0].message, "The server (" + base() + "/list.php) is timed out.");
    EXPECT_FALSE(m_panel->isListFetchRunning());
    EXPECT_EQ(column(m_panel->getWebList(), 0), std::vector<wxString>{"k5_firmware_1.0.1.zip"});

    // The aborted request ends long before the server would have finished it and delivers
    // nothing; the next fetch gets its own answer.
    m_server.route("/list.php", HttpTestServer::text(200, packageLines({"k5_firmware_1.0.2.zip|1|d"})));
    const auto restarted = std::chrono::steady_clock::now();
    m_panel->startListFetch();
    ASSERT_TRUE(waitForList(3000));
    EXPECT_LT(std::chrono::steady_clock::now() - restarted, std::chrono::milliseconds(2500));
    // Gives the aborted request time to deliver a late answer or a second box, if it were going
    // to.
    EventPump::forMs(200);
    EXPECT_EQ(m_boxes.shown.size(), 1u);
    // A successful fetch replaces the rows: the one added by hand is gone, and 1.0.9 from the
    // aborted reply never shows up.
    EXPECT_EQ(column(m_panel->getWebList(), 0), std::vector<wxString>{"k5_firmware_1.0.2.zip"});
}

TEST_F(WebInterfacePanelTest, DownloadSumsTheSizesAndInstallsWhatArrived)
{
    // One script answers two questions: the list of packages, and, for command=url, the base
    // address under which the files are fetched.
    m_server.route("/list.php", [this](const HttpTestServer::Request& request) {
        if (request.query == "command=url&type=k5firmware")
            return HttpTestServer::text(200, m_server.baseUrl() + "/files");
        return HttpTestServer::text(200, packageLines({"k5_firmware_1.2.1.zip|1536|d", "k5_firmware_1.2.2.zip|2048|d",
                                                       "k5_firmware_1.2.3.zip|4096|d"}));
    });
    m_server.route("/files/k5_firmware_1.2.1.zip", HttpTestServer::text(200, firmwareZip("k5_firmware_1.2.1")));
    m_server.route("/files/k5_firmware_1.2.2.zip", HttpTestServer::text(200, firmwareZip("k5_firmware_1.2.2")));
    open(firmwareDesc());
    ASSERT_TRUE(waitForList());
    wxListCtrl* web = m_panel->getWebList();
    ASSERT_EQ(column(web, 2), (std::vector<wxString>{"4.0 KB", "2.0 KB", "1.5 KB"}));
    // Rows are sorted by name, descending, so rows 1 and 2 are versions 1.2.2 and 1.2.1, the two
    // that have a file on the server.
    select(web, 1);
    select(web, 2);

    ASSERT_TRUE(m_panel->startDownload());
    // The total comes from the sizes in the list, 2048 + 1536 = 3584, and not from the length of
    // the zips that are served.
    EXPECT_EQ(m_panel->getTransferMgr()->m_totalBytes, 3584);
    EXPECT_NE(m_panel->getDownloadProgress(), nullptr);
    EXPECT_FALSE(m_panel->getDownloadButton()->IsEnabled());
    EXPECT_FALSE(web->IsEnabled());

    // The install follows the download, so both dialogs have to be gone. The install dialog must
    // exist by the time the download's is dropped, or this wait would end between the two.
    ASSERT_TRUE(EventPump::until(
        [this] { return m_panel->getDownloadProgress() == nullptr && m_panel->getInstallProgress() == nullptr; },
        20000));
    EXPECT_TRUE(m_panel->getDownloadButton()->IsEnabled());
    EXPECT_TRUE(web->IsEnabled());
    EXPECT_TRUE(wxFileExists(projects() + "k5_firmware_1.2.1/quor.hex"));
    EXPECT_TRUE(wxFileExists(projects() + "k5_firmware_1.2.2/quor.hex"));
    wxListCtrl* local = m_panel->getLocalList();
    EXPECT_EQ(column(local, 0), (std::vector<wxString>{"k5_firmware_1.2.2.zip", "k5_firmware_1.2.1.zip"}));
    EXPECT_EQ(column(local, 3), (std::vector<wxString>{"Installed", "Installed"}));
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(WebInterfacePanelTest, FailedDownloadIsNotInstalled)
{
    // The list and the base address are answered, but no route is set for the package itself, so
    // it is the file transfer that fails.
    m_server.route("/list.php", [this](const HttpTestServer::Request& request) {
        if (request.query == "command=url&type=k5firmware")
            return HttpTestServer::text(200, m_server.baseUrl() + "/files");
        return HttpTestServer::text(200, packageLines({"k5_firmware_1.2.1.zip|1536|d"}));
    });
    open(firmwareDesc());
    ASSERT_TRUE(waitForList());
    select(m_panel->getWebList(), 0);
    ASSERT_TRUE(m_panel->startDownload());
    ASSERT_TRUE(EventPump::until([this] { return m_panel->getDownloadProgress() == nullptr; }, 20000));
    // The failed batch has ended; the extra time would let an install that was wrongly started
    // show itself.
    EventPump::forMs(100);
    EXPECT_TRUE(m_panel->getDownloadedFiles().empty());
    EXPECT_EQ(m_panel->getInstallProgress(), nullptr);
    EXPECT_FALSE(wxFileExists(cached("k5_firmware_1.2.1.zip")));
}

TEST_F(WebInterfacePanelTest, ADownloadAddressTheServerGivesIsHeldToHttpsToo)
{
    m_server.route("/list.php", [this](const HttpTestServer::Request& request) {
        if (request.query == "command=url&type=k5firmware")
            return HttpTestServer::text(200, "http://user:pw@127.0.0.1:" + std::to_string(m_server.port()) + "/files");
        return HttpTestServer::text(200, packageLines({"k5_firmware_1.2.1.zip|1536|d"}));
    });
    m_server.route("/files/k5_firmware_1.2.1.zip", HttpTestServer::text(200, firmwareZip("k5_firmware_1.2.1")));
    open(firmwareDesc());
    ASSERT_TRUE(waitForList());
    // Without the test server's setting the answer's plain address is not used.
    getConfigFile(0)->write(ServerAddressPolicy::kAllowHttpTestServerKey, false);
    select(m_panel->getWebList(), 0);
    ASSERT_TRUE(m_panel->startDownload());
    ASSERT_TRUE(EventPump::until([this] { return m_panel->getDownloadProgress() == nullptr; }, 20000));
    EventPump::forMs(100);
    ASSERT_EQ(m_panel->getTransferFailures().size(), 1u);
    // The reply carried a user name and password in the address; the message shows the address
    // without them.
    EXPECT_EQ(m_panel->getTransferFailures()[0],
              "The server address \"http://127.0.0.1:" + std::to_string(m_server.port()) +
                  "/files\" is not an https address; it is not used.");
    // rfind with position 0 gives 0 just when the target begins with "/files/". This proves that
    // no file was asked for, not merely that none was kept.
    for (const HttpTestServer::Request& request : m_server.requests())
        EXPECT_NE(request.target.rfind("/files/", 0), 0u) << request.target;
    EXPECT_FALSE(wxFileExists(cached("k5_firmware_1.2.1.zip")));
    EXPECT_TRUE(m_panel->getDownloadButton()->IsEnabled());
}

TEST_F(WebInterfacePanelTest, ProgressNoticesArePacedAndUnbounded)
{
    // The download itself says nothing while the table runs: the only notices are the table's.
    HttpTestServer::Response slow = HttpTestServer::text(200, "0123456789");
    slow.delayMs = 60000;
    m_server.route("/list.php", [this](const HttpTestServer::Request& request) {
        if (request.query == "command=url&type=k5firmware")
            return HttpTestServer::text(200, m_server.baseUrl() + "/slow");
        return HttpTestServer::text(200, packageLines({"k5_firmware_1.2.1.zip|1536|d"}));
    });
    // The file's path under "/slow" has no route of its own, so the default answers it, after a
    // delay far longer than the test.
    m_server.setDefault([slow](const HttpTestServer::Request&) { return slow; });
    open(desc());
    ASSERT_TRUE(waitForList());
    // Nothing to show while no download runs.
    wxVariantHash early;
    // 50 of 100 would show 50 percent if the notice were taken; with no download running the
    // figure stays 0.
    early["curr_transmitted"] = 50L;
    early["curr_all"] = 100L;
    EventPump::forMs(30);
    m_panel->notify(early);
    EXPECT_EQ(m_panel->getFilePercent(), 0);

    select(m_panel->getWebList(), 0);
    // Runs from before the panel's last shown notice (or the start) to after the next notice:
    // when it reads under 20 ms, the panel's own interval was shorter still. A loaded machine
    // can make a notice meant to come too soon come late, and then it may show.
    wxStopWatch sinceLast;
    ASSERT_TRUE(m_panel->startDownload());
    bcProgressDialog* dialog = m_panel->getDownloadProgress();
    ASSERT_NE(dialog, nullptr);
    struct Notice
    {
        // Bytes done and expected, for the current file and for the whole batch. Each percentage
        // is done * 100 / expected, rounded: 300 of 200 gives 150, 1 of 3 gives 33, 1 of 8 gives
        // 13.
        long currDone, currAll, totalDone, totalAll;
        int waitMs;
        int file, batch;
        // What a notice meant to come too soon shows when it came late after all.
        int lateFile, lateBatch;
    } notices[] = {
        {50, 100, 10, 100, 0, 0, 0, 50, 10},      // right after the start: too soon
        {300, 200, 1, 3, 30, 150, 33, 150, 33},   // no upper bound; rounded
        {10, 100, 10, 100, 0, 150, 33, 10, 10},   // under 20 ms after the last: unchanged
        {1, 8, 5, 0, 30, 13, 0, 13, 0},           // 12.5 rounds away from zero; no total shows 0
    };
    for (const Notice& n : notices)
    {
        EventPump::forMs(n.waitMs);
        wxVariantHash record;
        record["curr_transmitted"] = n.currDone;
        record["curr_all"] = n.currAll;
        record["total_transmitted"] = n.totalDone;
        record["total_all"] = n.totalAll;
        record["curr_url"] = wxString("http://x/k5_firmware_1.2.1.zip");
        // Read before the notice goes out, since a change of this figure is the test's sign that
        // the notice was shown.
        const int before = m_panel->getFilePercent();
        wxStopWatch thisNotice;
        m_panel->notify(record);
        // Read after notify() has returned, so the measured span contains the panel's own interval
        // and can only be longer than it.
        const bool surelySoon = sinceLast.Time() <= 19;
        // Every notice of the table that shows changes the file's figure.
        const bool shown = m_panel->getFilePercent() != before;
        // The late figures apply only to a row that should have come too soon, did not surely do
        // so, and changed the display. A dropped notice is held to the normal figures.
        const bool late = !surelySoon && n.waitMs == 0 && shown;
        EXPECT_EQ(m_panel->getFilePercent(), late ? n.lateFile : n.file) << n.currDone << "/" << n.currAll;
        EXPECT_EQ(m_panel->getBatchPercent(), late ? n.lateBatch : n.batch) << n.totalDone << "/" << n.totalAll;
        // A dropped notice must not restart the watch, because the interval counts from the last
        // notice that was shown.
        if (shown)
            sinceLast = thisNotice;
    }
    // The dialog's value follows the current file, 13, and not the batch, which stands at 0.
    EXPECT_EQ(dialog->getValue(), 13);
    EXPECT_EQ(dialog->getMessage(), "Downloading: http://x/k5_firmware_1.2.1.zip");
}

TEST_F(WebInterfacePanelTest, AutoInstallCountsEachDownloadedFileAndCloses)
{
    WebPanelDesc d = desc();
    d.installService = new GatedInstaller(&m_gate);
    open(d);
    ASSERT_TRUE(waitForList());
    ASSERT_TRUE(m_panel->getAutoInstall()->GetValue());
    for (const char* name : {"k5_firmware_1.0.1.zip", "k5_firmware_1.0.2.zip", "k5_firmware_1.0.3.zip"})
        m_panel->notify(cached(name));
    m_panel->notify(2);
    // This notice starts the install of the files named before it; the cancel test below sends it
    // without the 2 and gets the same start.
    m_panel->notify(1);
    for (int step = 1; step <= 3; ++step)
    {
        // The count cannot run past step, because the installer holds each call until it is
        // released. Events are handled meanwhile, so a waiting install does not block the GUI
        // thread.
        ASSERT_TRUE(EventPump::until([this, step] { return m_gate.entered.load() == step; })) << step;
        ASSERT_NE(m_panel->getInstallProgress(), nullptr);
        EXPECT_EQ(m_panel->getInstallProgress()->getMessage(), wxString::Format("Installing: %i / 3", step));
        ++m_gate.released;
    }
    EXPECT_TRUE(EventPump::until([this] { return m_panel->getInstallProgress() == nullptr; }));
    // The notices carried full cache paths, while the installer gets bare file names, in the order
    // of arrival.
    EXPECT_EQ(m_gate.names, (std::vector<wxString>{"k5_firmware_1.0.1.zip", "k5_firmware_1.0.2.zip",
                                                   "k5_firmware_1.0.3.zip"}));
}

TEST_F(WebInterfacePanelTest, CancelDuringTheSecondInstallLeavesTheThird)
{
    WebPanelDesc d = desc();
    d.installService = new GatedInstaller(&m_gate);
    open(d);
    ASSERT_TRUE(waitForList());
    for (const char* name : {"k5_firmware_1.0.1.zip", "k5_firmware_1.0.2.zip", "k5_firmware_1.0.3.zip"})
        m_panel->notify(cached(name));
    m_panel->notify(1);
    ASSERT_TRUE(EventPump::until([this] { return m_gate.entered.load() == 1; }));
    ++m_gate.released;
    ASSERT_TRUE(EventPump::until([this] { return m_gate.entered.load() == 2; }));
    ASSERT_NE(m_panel->getInstallProgress(), nullptr);
    CanvasDialogSupport::press(m_panel->getInstallProgress()->getCancelButton());
    // The cancel has to be handled while the second install is still held; released earlier, the
    // third could start first.
    EventPump::forMs(50);
    // Cancelling does not break off the install that is running. It still has to finish before the
    // dialog closes.
    ++m_gate.released;
    EXPECT_TRUE(EventPump::until([this] { return m_panel->getInstallProgress() == nullptr; }));
    // Time for a third call to begin, which would raise entered to 3.
    EventPump::forMs(100);
    EXPECT_EQ(m_gate.entered.load(), 2);
}

TEST_F(WebInterfacePanelTest, UncheckedAutoInstallInstallsNothing)
{
    WebPanelDesc d = desc();
    d.installService = new GatedInstaller(&m_gate);
    open(d);
    ASSERT_TRUE(waitForList());
    // SetValue sends no event, so nothing is stored here; the panel has to go by the state of the
    // box itself.
    m_panel->getAutoInstall()->SetValue(false);
    m_panel->notify(cached("k5_firmware_1.0.1.zip"));
    m_panel->notify(1);
    EventPump::forMs(100);
    EXPECT_EQ(m_gate.entered.load(), 0);
    EXPECT_TRUE(m_panel->getInstallQueue().empty());
    EXPECT_EQ(m_panel->getInstallProgress(), nullptr);
}

TEST_F(WebInterfacePanelTest, AutoInstallCheckBoxIsStoredAtOnce)
{
    open(desc());
    ASSERT_TRUE(waitForList());
    wxCheckBox* box = m_panel->getAutoInstall();
    // The box starts out checked, so false comes first: both passes then change the stored value.
    for (const bool checked : {false, true})
    {
        box->SetValue(checked);
        // Setting the box from code does not send a click, so the event is built by hand with the
        // new state in its int value.
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        click.SetInt(checked ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
        // Reads the file on disk, not the configuration in memory, so a value that was set but not
        // yet written would fail.
        const std::string text = SettingsDir::fileText(0);
        EXPECT_NE(text.find("[webservice]"), std::string::npos);
        EXPECT_NE(text.find(std::string("auto_install=") + (checked ? "1" : "0")), std::string::npos) << text;
    }
}

TEST_F(WebInterfacePanelTest, DroppedPackageIsCopiedInstalledAndListedOnce)
{
    open(firmwareDesc());
    ASSERT_TRUE(waitForList());
    TempDir elsewhere;
    const wxString package = elsewhere.file("k5_firmware_1.3.1.zip");
    PackageZip::write(package, firmwareZip("k5_firmware_1.3.1"));
    const wxString other = elsewhere.file("notes.zip");
    PackageZip::write(other, firmwareZip("notes"));

    wxArrayString dropped;
    // Three cases in one drop: a fitting package, an existing zip whose name does not fit the
    // pattern, and a path with no file. The last two must not stop the first.
    dropped.Add(package);
    dropped.Add(other);
    dropped.Add(elsewhere.file("missing.zip"));
    EXPECT_TRUE(m_panel->OnDropFiles(dropped));
    // No events are pumped after the drop, so copying, installing and listing must be complete
    // when OnDropFiles returns.
    EXPECT_TRUE(wxFileExists(cached("k5_firmware_1.3.1.zip")));
    EXPECT_FALSE(wxFileExists(cached("notes.zip")));
    EXPECT_TRUE(wxFileExists(projects() + "k5_firmware_1.3.1/quor.hex"));
    wxListCtrl* local = m_panel->getLocalList();
    EXPECT_EQ(column(local, 0), std::vector<wxString>{"k5_firmware_1.3.1.zip"});
    EXPECT_EQ(column(local, 3), std::vector<wxString>{"Installed"});

    select(local, 0);
    EXPECT_EQ(m_panel->actionLabelForSelection(), "Reinstall Firmware");
    // The same package again: already in the folder.
    EXPECT_TRUE(m_panel->OnDropFiles(dropped));
    // The package is already in the cache folder, so the second drop must not add another row.
    EXPECT_EQ(local->GetItemCount(), 1);
}

TEST_F(WebInterfacePanelTest, NothingToTransferLeavesThePanelUsable)
{
    m_server.route("/list.php", HttpTestServer::text(200, packageLines({"k5_firmware_1.0.1.zip|1|d"})));
    WebPanelDesc d = desc();
    d.flags = WebPanelDesc::FLAG_DOWNLOAD | WebPanelDesc::FLAG_UPLOAD;
    open(d);
    ASSERT_TRUE(waitForList());
    // No row is selected in either list, so both calls refuse, and no dialog or disabled button is
    // left behind.
    EXPECT_FALSE(m_panel->startDownload());
    EXPECT_FALSE(m_panel->startUpload());
    EXPECT_EQ(m_panel->getDownloadProgress(), nullptr);
    EXPECT_TRUE(m_panel->getDownloadButton()->IsEnabled());

    // A local package but no uploader: the batch ends at once and everything comes back.
    TempDir::writeText(cached("k5_firmware_1.0.1.zip"), "zip");
    // The file was put into the cache folder behind the panel's back, so the local list has to be
    // read again before the row can be selected.
    m_panel->refreshLocalList();
    select(m_panel->getLocalList(), 0);
    m_panel->startUpload();
    // If the end of the batch set off a list fetch, that has to be over before the controls are
    // checked.
    ASSERT_TRUE(waitForList());
    EXPECT_TRUE(EventPump::until([this] { return m_panel->getUploadButton()->IsEnabled(); }));
    EXPECT_TRUE(m_panel->getDownloadButton()->IsEnabled());
    EXPECT_TRUE(m_panel->getWebList()->IsEnabled());
    EXPECT_TRUE(m_panel->getDeviceChoice()->IsEnabled());
    EXPECT_EQ(m_panel->getDownloadProgress(), nullptr);
}

TEST_F(WebInterfacePanelTest, WithoutButtonFlagsOnlyCloseRemains)
{
    WebPanelDesc d = desc();
    d.flags = 0;
    open(d);
    ASSERT_TRUE(waitForList());
    EXPECT_EQ(m_panel->getDownloadButton(), nullptr);
    EXPECT_EQ(m_panel->getUploadButton(), nullptr);
    // Taken after the first list fetch, so the comparison below shows whether the end-of-batch
    // notice causes another request.
    const size_t requests = m_server.requestCount();
    m_panel->notify(1);
    EventPump::forMs(100);
    EXPECT_EQ(m_server.requestCount(), requests);
}

TEST_F(WebInterfacePanelTest, SilentUrlRequestHoldsTheGuiNoLongerThanTheTimeOut)
{
    HttpTestServer::Response slow = HttpTestServer::text(200, "http://127.0.0.1:1/files");
    slow.chunkSize = 1;
    slow.pauseMs = 4000;
    // Only the question for the download address is slow. The list is answered at once, so the
    // time-out hits startDownload() and not the fetch before it.
    m_server.route("/list.php", [slow](const HttpTestServer::Request& request) {
        if (request.query == "command=url&type=k5firmware")
            return slow;
        return HttpTestServer::text(200, packageLines({"k5_firmware_1.2.1.zip|1536|d"}));
    });
    WebPanelDesc d = desc();
    d.timeoutSec = 1;
    open(d);
    ASSERT_TRUE(waitForList());
    select(m_panel->getWebList(), 0);
    const auto started = std::chrono::steady_clock::now();
    m_panel->startDownload();
    // startDownload() asks for the address before it returns, so this is how long the GUI stands
    // still: 1 second of time-out plus some slack, well under the 4-second pause.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1800));
    // Without a base address the transfer fails and the batch ends.
    EXPECT_TRUE(EventPump::until([this] { return m_panel->getDownloadProgress() == nullptr; }, 10000));
    EXPECT_TRUE(m_panel->getDownloadButton()->IsEnabled());
    // The failure is reported once for the batch, in a box that names the script which gave no
    // address.
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].message, "Not everything was downloaded:\nThe server (" + base() +
                                            "/list.php) gave no download address; maybe it is offline or too slow.");
}
