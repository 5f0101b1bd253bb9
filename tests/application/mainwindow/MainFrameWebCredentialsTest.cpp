// The firmware web tool of the running main window against a loopback server whose address,
// or whose proxy, carries credentials: the requests use them, while the program log, the Log
// tab, the panel and its boxes never show them, and a proxy password found in clear text is
// on disk only in its protected form once the program has read it.
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/Logger.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserLogWindow.h"
#include "shell/gui/WebInterfacePanel.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include "support/HttpTestServer.h"
#include "support/HttpTestServerSetting.h"
#include "support/ModalRecorder.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <wx/base64.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include <cstdlib>

namespace
{
const char kList[] = "k5_firmware_1.2.3.zip|1024|2011-05-27\n";

std::string basicAuth(const std::string& userAndPassword)
{
    return "Basic " + wxBase64Encode(userAndPassword.data(), userAndPassword.size()).ToStdString();
}

class MainFrameWebCredentialsTest : public SampleK5Window
{
protected:
    MainFrameWebCredentialsTest()
    {
        // The proxy key goes to the user's private folder: this test's own.
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        m_hadXdg = xdg != nullptr;
        if (xdg)
            m_savedXdg = xdg;
        ::setenv("XDG_CONFIG_HOME", writable.file("private").utf8_str(), 1);
        // The program log of this run, as the program opens it at its start.
        wxFileName::Mkdir(writable.file("logs"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_logPath = writable.file("logs/filelog-1.log");
        // The log replaces the target before it without deleting it; a file target of an
        // earlier test stays the log's own.
        if (wxLog::GetActiveTarget() && wxLog::GetActiveTarget() != Logger::getFileTarget())
            delete wxLog::SetActiveTarget(nullptr);
        Logger::initLog(m_logPath);
    }
    ~MainFrameWebCredentialsTest() override
    {
        closeWindows();
        if (m_hadXdg)
            ::setenv("XDG_CONFIG_HOME", m_savedXdg.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    // Tools > Firmware > Firmware web tool, as the user chooses it.
    WebInterfacePanel* openWebTool()
    {
        int item = wxNOT_FOUND;
        if (!EventPump::until(
                [&] { return (item = frame->GetMenuBar()->FindMenuItem("Tools", "Firmware web tool")) != wxNOT_FOUND; },
                10000))
            return nullptr;
        command(item);
        WebInterfacePanel* panel = nullptr;
        EventPump::until(
            [&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if ((panel = dynamic_cast<WebInterfacePanel*>(window)) != nullptr && panel->IsShown())
                        return true;
                panel = nullptr;
                return false;
            },
            10000);
        return panel;
    }
    static bool fetchEnds(WebInterfacePanel* panel)
    {
        return EventPump::until([panel] { return !panel->isListFetchRunning(); }, 20000);
    }
    // The device choice picked again: the panel asks the server for its list once more.
    static void chooseDeviceAgain(WebInterfacePanel* panel)
    {
        auto* choice = WindowLookup::childOf<wxComboBox>(panel);
        ASSERT_NE(choice, nullptr);
        wxCommandEvent event(wxEVT_COMBOBOX, choice->GetId());
        event.SetEventObject(choice);
        event.SetString(choice->GetValue());
        choice->GetEventHandler()->ProcessEvent(event);
    }
    wxString logTab() const
    {
        auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
        return pane && pane->getLogWindow() ? pane->getLogWindow()->ToText() : wxString();
    }
    std::string fileLog() const
    {
        Logger::flushRepeats();
        return TempDir::readText(m_logPath);
    }
    static wxString panelTexts(WebInterfacePanel* panel)
    {
        std::vector<wxStaticText*> texts;
        WindowLookup::collect(panel, texts);
        wxString all = panel->GetTitle();
        for (wxStaticText* text : texts)
            all += "\n" + text->GetLabel();
        return all;
    }
    static std::string settingsOnDisk()
    {
        return TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg");
    }

    HttpTestServer web;
    wxString m_logPath;
    bool m_hadXdg = false;
    std::string m_savedXdg;
};
} // namespace

TEST_F(MainFrameWebCredentialsTest, AServerAddressWithCredentialsIsShownAndLoggedWithoutThem)
{
    ASSERT_TRUE(loaded && opened);
    // The first list request fails, the second is answered.
    std::atomic<int> asked{0};
    web.route("/fw.php", [&asked](const HttpTestServer::Request&) {
        return ++asked == 1 ? HttpTestServer::text(500, "no") : HttpTestServer::text(200, kList);
    });
    const std::string address = "http://user:secret@127.0.0.1:" + std::to_string(web.port());
    start("[webservice]\nbaseserver=" + address + "\nhandler=fw.php\nauto_install=0\n" + kAllowHttpTestServerLine);

    ModalRecorder boxes;
    WebInterfacePanel* panel = openWebTool();
    ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles();
    ASSERT_TRUE(fetchEnds(panel));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].message.Find("is not available"), wxNOT_FOUND) << boxes.shown[0].message;
    chooseDeviceAgain(panel);
    ASSERT_TRUE(fetchEnds(panel));
    EXPECT_EQ(panel->getWebList()->GetItemCount(), 1);

    // The requests themselves carry the credentials.
    ASSERT_EQ(web.requestCount(), 2u);
    for (const HttpTestServer::Request& request : web.requests())
        EXPECT_EQ(request.header("authorization"), basicAuth("user:secret")) << request.target;

    const wxString shownAddress = "http://127.0.0.1:" + std::to_string(web.port());
    const wxString tab = logTab();
    EXPECT_NE(tab.Find("Download firmware list from: " + shownAddress + "/fw.php?command=list"), wxNOT_FOUND) << tab;
    const std::string log = fileLog();
    EXPECT_NE(log.find("WebInterfacePanel download list from: " + shownAddress.ToStdString() + "/fw.php"),
              std::string::npos)
        << log;
    const wxString panelText = panelTexts(panel);
    EXPECT_NE(panelText.Find(shownAddress), wxNOT_FOUND) << panelText;
    EXPECT_NE(boxes.shown[0].message.Find(shownAddress), wxNOT_FOUND) << boxes.shown[0].message;
    for (const char* credential : {"secret", "user@"})
    {
        EXPECT_EQ(tab.Find(credential), wxNOT_FOUND) << credential << "\n" << tab;
        EXPECT_EQ(log.find(credential), std::string::npos) << credential << "\n" << log;
        EXPECT_EQ(panelText.Find(credential), wxNOT_FOUND) << credential << "\n" << panelText;
        for (const ModalRecorder::Shown& box : boxes.shown)
            EXPECT_EQ(box.message.Find(credential), wxNOT_FOUND) << credential << "\n" << box.message;
    }
}

TEST_F(MainFrameWebCredentialsTest, AClearProxyPasswordIsStoredProtectedOnceReadAndStillUsed)
{
    ASSERT_TRUE(loaded && opened);
    // The loopback server is the proxy: it sees the whole address and the proxy's credentials.
    web.route("http://tunebench.invalid/fw.php", HttpTestServer::text(200, kList));
    start("[webservice]\nbaseserver=http://tunebench.invalid\nhandler=fw.php\nauto_install=0\n" +
          std::string(kAllowHttpTestServerLine) +
          "[webservice/proxy_settings]\nuse_proxy=1\nhost=127.0.0.1\nport=" +
          std::to_string(web.port()) + "\nusername=puser\npassword=clear-proxy-pw\n");
    ASSERT_NE(settingsOnDisk().find("password=clear-proxy-pw"), std::string::npos);

    ModalRecorder boxes;
    WebInterfacePanel* panel = openWebTool();
    ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles();
    ASSERT_TRUE(fetchEnds(panel));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].message;
    EXPECT_EQ(panel->getWebList()->GetItemCount(), 1);

    // Read once: the file holds the protected form alone, the other settings as they were.
    const std::string stored = settingsOnDisk();
    EXPECT_EQ(stored.find("clear-proxy-pw"), std::string::npos) << stored;
    EXPECT_NE(stored.find("password=aesgcm1:"), std::string::npos) << stored;
    EXPECT_NE(stored.find("username=puser"), std::string::npos) << stored;
    EXPECT_NE(stored.find("handler=fw.php"), std::string::npos) << stored;

    // The protected form read back gives the same password to the proxy.
    chooseDeviceAgain(panel);
    ASSERT_TRUE(fetchEnds(panel));
    ASSERT_EQ(web.requestCount(), 2u);
    for (const HttpTestServer::Request& request : web.requests())
    {
        EXPECT_EQ(request.target, "http://tunebench.invalid/fw.php?command=list&type=k5firmware");
        EXPECT_EQ(request.header("proxy-authorization"), basicAuth("puser:clear-proxy-pw")) << request.target;
    }
    EXPECT_EQ(settingsOnDisk(), stored);
    const std::string log = fileLog();
    EXPECT_EQ(log.find("clear-proxy-pw"), std::string::npos) << log;
    EXPECT_EQ(logTab().Find("clear-proxy-pw"), wxNOT_FOUND);
}

TEST_F(MainFrameWebCredentialsTest, ADownloadFromAnAddressWithCredentialsIsLoggedWithoutThem)
{
    ASSERT_TRUE(loaded && opened);
    const std::string files = "http://user:secret@127.0.0.1:" + std::to_string(web.port()) + "/files";
    // The server hands out a download address that carries credentials of its own.
    web.route("/fw.php", [&files](const HttpTestServer::Request& request) {
        return HttpTestServer::text(200, request.query == "command=url&type=k5firmware" ? files : kList);
    });
    // Slow enough for the progress dialog to show what it downloads.
    HttpTestServer::Response package = HttpTestServer::text(200, std::string(1024, 'z'));
    package.chunkSize = 64;
    package.pauseMs = 40;
    web.route("/files/k5_firmware_1.2.3.zip", package);
    start("[webservice]\nbaseserver=http://127.0.0.1:" + std::to_string(web.port()) +
          "\nhandler=fw.php\nauto_install=0\n" + kAllowHttpTestServerLine);

    ModalRecorder boxes;
    WebInterfacePanel* panel = openWebTool();
    ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles();
    ASSERT_TRUE(fetchEnds(panel));
    ASSERT_EQ(panel->getWebList()->GetItemCount(), 1);
    panel->getWebList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxButton* download = WindowLookup::buttonLabelled(panel, "Download");
    ASSERT_NE(download, nullptr);
    WindowLookup::press(download);
    std::vector<wxString> progress;
    ASSERT_TRUE(EventPump::until(
        [&] {
            if (bcProgressDialog* dialog = panel->getDownloadProgress())
                if (progress.empty() || progress.back() != dialog->getMessage())
                    progress.push_back(dialog->getMessage());
            return web.requestCount() == 3u && panel->getDownloadProgress() == nullptr;
        },
        20000));
    const wxString shownFile = "Downloading: http://127.0.0.1:" + std::to_string(web.port()) +
                               "/files/k5_firmware_1.2.3.zip";
    EXPECT_TRUE(std::find(progress.begin(), progress.end(), shownFile) != progress.end()) << shownFile;
    for (const wxString& message : progress)
        EXPECT_EQ(message.Find("secret"), wxNOT_FOUND) << message;
    const HttpTestServer::Request fetched = web.requests().back();
    EXPECT_EQ(fetched.target, "/files/k5_firmware_1.2.3.zip");
    EXPECT_EQ(fetched.header("authorization"), basicAuth("user:secret"));

    const std::string log = fileLog();
    EXPECT_NE(log.find("DownloadProcess process link=Host=http://127.0.0.1:" + std::to_string(web.port()) +
                       "/files/k5_firmware_1.2.3.zip"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
    EXPECT_EQ(logTab().Find("secret"), wxNOT_FOUND) << logTab();
    for (const ModalRecorder::Shown& box : boxes.shown)
        EXPECT_EQ(box.message.Find("secret"), wxNOT_FOUND) << box.message;
}
