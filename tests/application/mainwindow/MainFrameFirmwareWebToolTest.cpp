#include "application/mainwindow/MainFrame.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/WebInterfacePanel.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/HttpTestServerSetting.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/PlainMainFrameTest.h"
#include "support/SettingsDir.h"
#include "support/ThreadSchedTimes.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// The window waits for nothing longer than this between two of its answers: a wait on the
// network would show here, as the slow servers below pause a second between bytes. A loaded
// machine alone made the window wait 111 ms (its display server and disk were busy). The
// sanitized build runs the same code several times slower.
// Work of its own, on the processor, may take longer: a busy machine slows each processor's
// work (shared cores and caches), so its bound leaves room above the 50-70 ms seen alone.
#ifdef TUNEBENCH_SANITIZED
constexpr long kLongestWaitMs = 400;
constexpr long kLongestWorkMs = 1000;
#else
constexpr long kLongestWaitMs = 300;
constexpr long kLongestWorkMs = 250;
#endif

// The GUI thread's answers, from ticks of a 5 ms timer while it runs. A gap between ticks is
// split by the scheduler's figures into the time the thread stood ready while other programs
// had the processors (left out), its time on a processor (its work) and the rest (a wait of
// its own).
class PingProbe : public wxTimer
{
public:
    PingProbe() { Start(5); }
    void Notify() override
    {
        const auto now = std::chrono::steady_clock::now();
        const Sched sched = Sched::now();
        if (m_ticked)
        {
            const auto work = sched.running - m_sched.running;
            const auto wait = (now - m_last) - (sched.waiting - m_sched.waiting) - work;
            m_longestWork = std::max<std::chrono::steady_clock::duration>(m_longestWork, work);
            m_longestWait = std::max<std::chrono::steady_clock::duration>(m_longestWait, wait);
        }
        m_last = now;
        m_sched = sched;
        m_ticked = true;
    }
    long longestWaitMs() const { return ms(m_longestWait); }
    long longestWorkMs() const { return ms(m_longestWork); }

private:
    using Sched = ThreadSchedTimes;
    static long ms(std::chrono::steady_clock::duration d)
    {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    }

    bool m_ticked = false;
    std::chrono::steady_clock::time_point m_last;
    Sched m_sched;
    std::chrono::steady_clock::duration m_longestWork{};
    std::chrono::steady_clock::duration m_longestWait{};
};

class MainFrameFirmwareWebToolTest : public PlainMainFrameTest
{
protected:
    void SetUp() override
    {
        m_server.route("/fw.php", HttpTestServer::text(200, "k5_firmware_1.2.3.zip|1024|2011-05-27\n"));
        openWindow("\n[gps]\nenabled=0\n[webservice]\nbaseserver=" + m_server.baseUrl() + "\nhandler=fw.php\n" +
                   kAllowHttpTestServerLine);
    }

    std::vector<WebInterfacePanel*> panels() const
    {
        std::vector<WebInterfacePanel*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* panel = dynamic_cast<WebInterfacePanel*>(window))
                if (!panel->IsBeingDeleted() && panel->IsShown())
                    found.push_back(panel);
        return found;
    }

    // The panel as the Tools menu opens it, its list fetched.
    WebInterfacePanel* openPanel()
    {
        wxCommandEvent event(wxEVT_MENU, MF_FIRMWARE_WEB_TOOL);
        frame->ProcessWindowEvent(event);
        const std::vector<WebInterfacePanel*> opened = panels();
        if (opened.size() != 1)
            return nullptr;
        WebInterfacePanel* panel = opened[0];
        if (!EventPump::until([panel] { return !panel->isListFetchRunning(); }, 10000))
            return nullptr;
        return panel;
    }
    // The list names one package; the download address is /files, whose package answers so.
    void serve(const HttpTestServer::Response& address, const HttpTestServer::Response& package)
    {
        m_server.route("/fw.php", [address](const HttpTestServer::Request& request) {
            if (request.query == "command=url&type=k5firmware")
                return address;
            return HttpTestServer::text(200, "k5_firmware_1.2.3.zip|1024|2011-05-27\n");
        });
        m_server.route("/files/k5_firmware_1.2.3.zip", package);
    }
    static wxString cached(const wxString& name)
    {
        return DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + "fw/" + name;
    }

    HttpTestServer m_server;
};
} // namespace

TEST_F(MainFrameFirmwareWebToolTest, MenuCommandOpensThePackagePanelOverTheMainWindow)
{
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnFirmwareWebTool"));
    ModalRecorder boxes;
    wxCommandEvent event(wxEVT_MENU, MF_FIRMWARE_WEB_TOOL);
    frame->ProcessWindowEvent(event);
    EXPECT_EQ(frame->getLastCommandHandler(), "OnFirmwareWebTool");
    const std::vector<WebInterfacePanel*> opened = panels();
    ASSERT_EQ(opened.size(), 1u);
    WebInterfacePanel* panel = opened[0];
    EXPECT_EQ(panel->GetParent(), frame);
    EXPECT_EQ(panel->GetTitle(), "Firmware package downloader and installer");
    ASSERT_TRUE(EventPump::until([panel] { return !panel->isListFetchRunning(); }, 10000));
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_server.requests()[0].target, "/fw.php?command=list&type=k5firmware");
    EXPECT_EQ(panel->getWebList()->GetItemCount(), 1);
}

TEST_F(MainFrameFirmwareWebToolTest, FailedDownloadsSayWhyLeaveNoFileAndTheWindowKeepsAnswering)
{
    const HttpTestServer::Response address = HttpTestServer::text(200, m_server.baseUrl() + "/files");
    HttpTestServer::Response cut = HttpTestServer::text(200, "PK part");
    cut.announcedLength = 5000;
    HttpTestServer::Response loop = HttpTestServer::text(302, "again");
    loop.headers.push_back({"Location", "/files/k5_firmware_1.2.3.zip"});
    HttpTestServer::Response silent = HttpTestServer::text(200, "PK");
    silent.announcedLength = 5000;
    silent.holdMs = 30000;
    HttpTestServer::Response drip = HttpTestServer::text(200, std::string(100, 'd'));
    drip.chunkSize = 1;
    drip.pauseMs = 1000;
    HttpTestServer::Response slowAddress = address;
    slowAddress.chunkSize = 1;
    slowAddress.pauseMs = 1000;
    const struct
    {
        const char* label;
        HttpTestServer::Response address;
        HttpTestServer::Response package;
        // Cancel is pressed once the server has this many requests.
        size_t cancelAtRequest;
        const char* why;
    } cases[] = {
        {"cut", address, cut, 0, "k5_firmware_1.2.3.zip: The transfer was cut off before its end"},
        {"missing", address, HttpTestServer::text(404, "not here"), 0,
         "k5_firmware_1.2.3.zip: The server answered with status 404."},
        {"redirect loop", address, loop, 0, "k5_firmware_1.2.3.zip: The server redirected too many times."},
        {"size never sent", address, silent, 3, "k5_firmware_1.2.3.zip: The transfer was cancelled."},
        {"drip", address, drip, 3, "k5_firmware_1.2.3.zip: The transfer was cancelled."},
        {"slow address", slowAddress, HttpTestServer::text(200, "PK"), 2, "The download was cancelled."},
    };
    for (const auto& c : cases)
    {
        serve(c.address, c.package);
        const size_t before = m_server.requestCount();
        ModalRecorder boxes;
        WebInterfacePanel* panel = openPanel();
        ASSERT_NE(panel, nullptr) << c.label;
        ASSERT_EQ(panel->getWebList()->GetItemCount(), 1) << c.label;
        panel->getWebList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

        PingProbe probe;
        EventPump::forMs(30);
        WindowLookup::press(panel->getDownloadButton());
        bcProgressDialog* dialog = panel->getDownloadProgress();
        ASSERT_NE(dialog, nullptr) << c.label;
        // The window closes as usual while the download runs.
        EXPECT_TRUE(frame->IsEnabled()) << c.label;
        if (c.cancelAtRequest > 0)
        {
            ASSERT_TRUE(EventPump::until([&] { return m_server.requestCount() >= before + c.cancelAtRequest; }))
                << c.label;
            EventPump::forMs(300);
            EXPECT_NE(panel->getDownloadProgress(), nullptr) << c.label << " ended by itself";
            const auto cancelled = std::chrono::steady_clock::now();
            CanvasDialogSupport::press(dialog->getCancelButton());
            ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 5000)) << c.label;
            EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1)) << c.label;
            EXPECT_TRUE(EventPump::until([&] { return m_server.activeConnections() == 0; }, 1000)) << c.label;
        }
        else
            ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 10000)) << c.label;
        EXPECT_EQ(panel->getDownloadProgress(), nullptr) << c.label;
        EXPECT_LT(probe.longestWaitMs(), kLongestWaitMs) << c.label << ": the window waited";
        EXPECT_LT(probe.longestWorkMs(), kLongestWorkMs) << c.label << ": the window worked without a break";

        ASSERT_EQ(boxes.shown.size(), 1u) << c.label;
        EXPECT_EQ(boxes.shown[0].caption, "Download") << c.label;
        EXPECT_TRUE(boxes.shown[0].message.Contains(c.why)) << c.label << ": " << boxes.shown[0].message;
        EXPECT_FALSE(wxFileExists(cached("k5_firmware_1.2.3.zip"))) << c.label;
        EXPECT_FALSE(wxFileExists(cached("k5_firmware_1.2.3.zip.tmp"))) << c.label;
        EXPECT_TRUE(panel->getDownloadButton()->IsEnabled()) << c.label;

        panel->Close();
        EXPECT_TRUE(EventPump::until([this] { return panels().empty(); })) << c.label;
    }
}

TEST_F(MainFrameFirmwareWebToolTest, ClosingTheMainWindowEndsARunningDownload)
{
    HttpTestServer::Response silent = HttpTestServer::text(200, "PK");
    silent.announcedLength = 5000;
    silent.holdMs = 30000;
    serve(HttpTestServer::text(200, m_server.baseUrl() + "/files"), silent);
    ModalRecorder answers(wxID_YES);
    WebInterfacePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->getWebList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    WindowLookup::press(panel->getDownloadButton());
    ASSERT_TRUE(EventPump::until([this] { return m_server.requestCount() >= 3; }));
    EventPump::forMs(200);
    ASSERT_EQ(m_server.activeConnections(), 1);

    wxWeakRef<MainFrame> window(frame);
    const auto closing = std::chrono::steady_clock::now();
    EXPECT_TRUE(frame->Close());
    ASSERT_TRUE(EventPump::until([&] { return !window && m_server.activeConnections() == 0; }, 5000));
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(1));
    frame = nullptr;
    EXPECT_TRUE(panels().empty());
    EXPECT_FALSE(wxFileExists(cached("k5_firmware_1.2.3.zip.tmp")));
}
