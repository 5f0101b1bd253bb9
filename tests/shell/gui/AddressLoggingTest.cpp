#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/InfoPanel.h"
#include "foundation/common/Logger.h"
#include "foundation/common/URLDesc.h"
#include "foundation/config/ConfigFile.h"
#include "shell/gui/HelpHelper.h"
#include "tools/updates/QTFilesUpdater.h"
#include "shell/gui/UserLogWindow.h"
#include "tools/browser/wxWebBrowserActiveX.h"
#include "foundation/web/DownloadProcess.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "foundation/web/WebTransferSetup.h"

#include "support/EventPump.h"
#include "support/HttpTestServerSetting.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/html/htmlwin.h>

#include <functional>

namespace
{
// Every road by which the program writes a web address to its log, each given an address
// with a user name and a password in it.
const char* const kSecret = "s3cret";

struct Road
{
    const char* what;
    // Logs the address on this road.
    std::function<void(wxFrame* frame, const TempDir& files)> run;
    // What the log then shows of the address.
    const char* shown;
};

bool logged(const LogCapture& log, const wxString& part)
{
    return log.countContaining(part) > 0;
}
}

TEST(AddressLoggingTest, NoRoadToTheLogCarriesAnAddressesUserInfo)
{
    const Road roads[] = {
        {"the description of a download",
         [](wxFrame*, const TempDir&) {
             URLDesc desc("http://joe:s3cret@127.0.0.1:9/files/a.ini");
             desc.m_isUseProxy = true;
             desc.m_proxyHost = "http://proxy:s3cret@127.0.0.1";
             desc.m_proxyPassword = kSecret;
             Logger::logMessage(0, "%s", "link=" + describeForLog(desc));
         },
         "Host=http://127.0.0.1:9/files/a.ini"},
        {"a download's worker pass",
         [](wxFrame*, const TempDir& files) {
             DownloadProcess download(URLDesc("http://joe:s3cret@127.0.0.1:9/files/a.ini"), files.file("a.ini"), true);
             download.process();
         },
         "DownloadProcess process link=Host=http://127.0.0.1:9/files/a.ini"},
        {"a support-file list that did not come",
         [](wxFrame*, const TempDir&) {
             getConfigFile(0)->write("/updates/updateserver", wxString("http://joe:s3cret@127.0.0.1:9"));
             allowHttpTestServer();
             QTFilesUpdater updater;
             updater.setAnswerLimitMs(5000);
             updater.checkForUpdates(true);
             EventPump::until([&] { return !updater.isRequesting(); }, 8000);
         },
         "no list from http://127.0.0.1:9/getfiles.php"},
        {"a refused server address",
         [](wxFrame*, const TempDir&) {
             getConfigFile(0)->write("/updates/updateserver", wxString("http://joe:s3cret@updates.example"));
             getConfigFile(0)->write(ServerAddressPolicy::kAllowHttpTestServerKey, false);
             QTFilesUpdater updater;
             updater.checkForUpdates(true);
         },
         "\"http://updates.example/getfiles.php\" is not an https address"},
        {"a link clicked in the user log",
         [](wxFrame* frame, const TempDir&) {
             UserLogWindow window(frame, wxID_ANY);
             window.OnLinkClicked(wxHtmlLinkInfo("http://joe:s3cret@forum.example/t/1"));
         },
         "link=http://forum.example/t/1"},
        {"a link refused by a help panel",
         [](wxFrame* frame, const TempDir&) {
             auto* panel = new InfoPanel(frame, "<html></html>", "Help", wxID_ANY, wxDefaultPosition);
             wxHtmlLinkEvent event(wxID_ANY, wxHtmlLinkInfo("ftp://joe:s3cret@files.example/x"));
             panel->OnLinkClicked(event);
             panel->Destroy();
         },
         "not opened: ftp://files.example/x"},
        {"an address refused by the help view",
         [](wxFrame* frame, const TempDir&) { HelpHelper::createUrlView("ftp://joe:s3cret@files.example/y", frame); },
         "refused to open \"ftp://files.example/y\""},
        {"an address refused by the browser",
         [](wxFrame* frame, const TempDir&) {
             // The drawn buttons of its frame take their colours from the theme.
             BitmapCanvasParentBase::initDefaultTheme();
             auto* browser = new wxWebBrowserActiveX(frame);
             browser->LoadURL("ftp://joe:s3cret@files.example/z");
             browser->Destroy();
         },
         "LoadURL refused \"ftp://files.example/z\""},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.what);
        SettingsDir settings;
        TempDir files;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "roads");
        {
            LogCapture log;
            road.run(frame, files);
            EventPump::forMs(20);
            EXPECT_TRUE(logged(log, road.shown)) << road.shown;
            EXPECT_FALSE(logged(log, kSecret));
            EXPECT_FALSE(logged(log, "joe"));
        }
        frame->Destroy();
        EventPump::forMs(20);
    }
}
