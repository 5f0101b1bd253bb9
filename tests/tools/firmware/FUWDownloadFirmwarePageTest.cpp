#include "tools/firmware/FUWDownloadFirmwarePage.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/common/DirHelper.h"

#include "FirmwarePagesBench.h"
#include "FirmwareWizardTestSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uri.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

using namespace FirmwarePagesBench;

namespace
{
// The marks are told apart by their size: ok 8 pixels wide, error 9.
const int kOkWidth = 8;
const int kErrorWidth = 9;
const int kRunMs = 40000;

std::map<std::string, std::string> queryOf(const std::string& query)
{
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start <= query.size())
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (!pair.empty())
            fields[pair.substr(0, equals)] = wxURI::Unescape(pair.substr(equals + 1)).ToStdString();
        start = end + 1;
    }
    return fields;
}

class DownloadPageTest : public ::testing::Test
{
protected:
    DownloadPageTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        prepareUpdateTree(server.baseUrl(), kOkWidth, kErrorWidth, true);
        frame->Show();
        selection["version"] = wxVariant("1.1.55");
        selection["is16"] = wxVariant(true);
        selection["matfactors"] = wxVariant("mat_1k_2k_Celsius.mat");
    }
    ~DownloadPageTest() override
    {
        if (link)
            link->device.stopLink();
        if (wizard)
        {
            wizard->Hide();
            wizard->Destroy();
        }
        frame->Destroy();
        EventPump::forMs(20);
    }

    void serve(const std::string& fileName, const std::string& bytes)
    {
        server.route(kScript, packageAnswer(fileName, bytes));
    }
    static std::string package(const std::string& image)
    {
        return PackageZip::bytesOf({{"quor.hex", image}, {"readme.txt", "read me"}});
    }

    // The page in a wizard of its own, shown; a second page stands for the upload page. The page
    // talks to the device as soon as it is shown, so the device's own answers go in first.
    FUWDownloadFirmwarePage* show(const SessionPersona::Answers& answers,
                                  const std::vector<std::string>& laterSessions = {},
                                  const std::function<void(EcuSimulator&)>& answersFirst = {})
    {
        link = std::make_unique<Link>(answers, laterSessions);
        EXPECT_TRUE(link->ecu.started);
        if (answersFirst)
            answersFirst(link->ecu.ecu);
        wizard = new wxWizard(frame, wxID_ANY, "wizard");
        page = new FUWDownloadFirmwarePage(wizard, &link->device, &firmwareFile, &selection);
        after = new wxWizardPageSimple(wizard);
        page->Chain(after);
        wizard->GetPageAreaSizer()->Add(page);
        wizard->Show();
        wizard->ShowPage(page);
        return page;
    }
    bool waitUntilStopped(int ms = kRunMs)
    {
        return EventPump::until([this] { return !page->getProgressBar()->isShown() && !link->device.isRunning(); },
                                ms);
    }
    bool waitForLine(wxStaticText* text, const wxString& label, int ms = kRunMs)
    {
        return EventPump::until([&] { return text->GetLabel() == label && !link->device.isRunning(); }, ms);
    }
    static int markWidth(const wxStaticBitmap* mark) { return mark->GetBitmap().GetWidth(); }
    static bool bold(const wxStaticText* text) { return text->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }
    wxWindow* next() const { return button(wizard, wxID_FORWARD); }

    SettingsDir settings;
    TempDir files;
    HttpTestServer server;
    wxVariantHash selection;
    wxString firmwareFile;
    std::unique_ptr<Link> link;
    wxFrame* frame;
    wxWizard* wizard = nullptr;
    FUWDownloadFirmwarePage* page = nullptr;
    wxWizardPageSimple* after = nullptr;
};
}

TEST_F(DownloadPageTest, FullRunRelaysTheSessionAndVerifiesItInTheEcuAndTheImage)
{
    const std::string image = hexImage(2, "#" + session(), files.path().ToStdString());
    ASSERT_FALSE(image.empty()) << "srec_cat";
    serve("k5_fw_1.1.55.zip", package(image));
    show({session(), {}});
    EXPECT_FALSE(button(wizard, wxID_BACKWARD)->IsEnabled());
    ASSERT_TRUE(waitForLine(page->getVerifyText(), "Verifying session key succeeded."));

    EXPECT_EQ(page->getSessionText()->GetLabel(), "Generating session key succeeded.");
    EXPECT_EQ(page->getDownloadText()->GetLabel(), "Downloading firmware succeeded.");
    for (wxStaticText* line : {page->getSessionText(), page->getDownloadText(), page->getVerifyText()})
        EXPECT_TRUE(bold(line) && line->IsShown()) << line->GetLabel();
    for (wxStaticBitmap* mark : {page->getSessionIcon(), page->getDownloadIcon(), page->getVerifyIcon()})
    {
        EXPECT_TRUE(mark->IsShown());
        EXPECT_EQ(markWidth(mark), kOkWidth);
    }
    EXPECT_EQ(page->getHintText()->GetLabel(), "Click Next to continue");
    EXPECT_EQ(next()->GetLabel(), "Next");
    EXPECT_TRUE(next()->IsEnabled());
    EXPECT_FALSE(page->getProgressBar()->isShown());
    EXPECT_FALSE(page->getLinkPanel()->IsShown());
    EXPECT_EQ(link->sessions->sessionRequests.load(), 2);

    ASSERT_EQ(server.requestCount(), 1u);
    const HttpTestServer::Request request = server.requests()[0];
    EXPECT_EQ(request.path, kScript);
    std::map<std::string, std::string> query = queryOf(request.query);
    EXPECT_EQ(query["cmd"], "gethex");
    EXPECT_EQ(query["version"], "1.1.55");
    EXPECT_EQ(query["is16"], "1");
    EXPECT_EQ(query["matfactors"], "mat_1k_2k_Celsius.mat");
    EXPECT_EQ(query["sessionstr"], session());
    EXPECT_EQ(query["sessionstr"].size(), 25u);
    EXPECT_EQ(selection["sessionstr"].GetString(), wxString(session()));

    const wxString expected = DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + "k5_fw_1.1.55" +
                              wxFileName::GetPathSeparator() + "quor.hex";
    EXPECT_EQ(firmwareFile, expected);
    EXPECT_EQ(readFile(expected.ToStdString()), image);

    click(wizard, wxID_FORWARD);
    EXPECT_EQ(wizard->GetCurrentPage(), after);
}

struct VerifyRow
{
    const char* name;
    // Empty: the second session is the first one.
    std::string secondSession;
    // Empty: no package is served.
    std::string package;
    bool verified;
};

void PrintTo(const VerifyRow& row, std::ostream* out)
{
    *out << row.name;
}

class VerifyCase : public DownloadPageTest, public ::testing::WithParamInterface<VerifyRow>
{
};

TEST_P(VerifyCase, VerifyComparesBothSessionsAndTheImagesFirstLine)
{
    const VerifyRow row = GetParam();
    serve("pkg.zip", row.package);
    show({session(), {}}, row.secondSession.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{row.secondSession});
    ASSERT_TRUE(EventPump::until([this] { return page->getHintText()->IsShown() && !link->device.isRunning(); },
                                 kRunMs));
    EXPECT_EQ(page->getDownloadText()->GetLabel(), "Downloading firmware succeeded.");
    EXPECT_EQ(page->isVerified(), row.verified);
    EXPECT_EQ(page->getVerifyText()->GetLabel(),
              row.verified ? "Verifying session key succeeded." : "Verifying session key failed.");
    EXPECT_EQ(markWidth(page->getVerifyIcon()), row.verified ? kOkWidth : kErrorWidth);
    EXPECT_EQ(page->getHintText()->GetLabel(),
              row.verified ? "Click Next to continue" : "Click Try again to continue");
    EXPECT_EQ(next()->GetLabel(), row.verified ? "Next" : "Try again");
    EXPECT_TRUE(next()->IsEnabled());
    if (row.verified)
        return;

    // Try again stays on the page and runs all three steps once more.
    const int sessionsBefore = link->sessions->sessionRequests.load();
    click(wizard, wxID_FORWARD);
    EXPECT_EQ(wizard->GetCurrentPage(), page);
    EXPECT_EQ(page->getVerifyText()->GetLabel(), "Verifying session key");
    EXPECT_FALSE(page->getVerifyText()->IsShown());
    EXPECT_TRUE(page->getProgressBar()->isShown());
    ASSERT_TRUE(waitForLine(page->getVerifyText(), "Verifying session key failed."));
    EXPECT_EQ(link->sessions->sessionRequests.load(), sessionsBefore + 2);
    EXPECT_EQ(server.requestCount(), 2u);
}

namespace
{
std::string packageWithFirstLine(const std::string& line, const std::string& rest = ":00000001FF\n")
{
    return PackageZip::bytesOf({{"quor.hex", line + "\n" + rest}});
}
}

INSTANTIATE_TEST_SUITE_P(
    Images, VerifyCase,
    ::testing::Values(
        VerifyRow{"SameSessionEverywhere", "", packageWithFirstLine("#" + session()), true},
        VerifyRow{"TextBeforeTheMarkPasses", "", packageWithFirstLine("xyz#" + session()), true},
        VerifyRow{"LaterLinesDoNotMatter", "", packageWithFirstLine("#" + session(), "#other\nnothing\n"), true},
        VerifyRow{"SecondSessionDiffers", SessionPersona::sessionOf("654321", 'L'),
                  packageWithFirstLine("#" + session()), false},
        VerifyRow{"FirstLineWithoutMark", "", packageWithFirstLine(session()), false},
        VerifyRow{"OneCharacterMore", "", packageWithFirstLine("#" + session() + "x"), false},
        VerifyRow{"SessionOnTheSecondLine", "", packageWithFirstLine(":00000001FF", "#" + session() + "\n"), false},
        VerifyRow{"NoImageInThePackage", "", PackageZip::bytesOf({{"other.hex", "#" + session() + "\n"}}), false},
        VerifyRow{"NoZipAtAll", "", "#" + session() + "\nthis is no archive", false}),
    [](const ::testing::TestParamInfo<VerifyRow>& info) { return std::string(info.param.name); });

TEST_F(DownloadPageTest, BootModeNotReachedShowsCommErrorAndTryAgainRunsAgain)
{
    // Heard but never done: the device stays in its run-time firmware.
    show({session(), {}}, {}, [](EcuSimulator& ecu) {
        ecu.onText("Man" + SelectorTestSupport::bootEntry(), [](EcuSimulator&) {});
        ecu.onText("mx2", [](EcuSimulator&) {});
    });
    ASSERT_TRUE(waitForLine(page->getSessionText(), "Comm error.", 60000));
    EXPECT_TRUE(bold(page->getSessionText()));
    EXPECT_EQ(markWidth(page->getSessionIcon()), kErrorWidth);
    EXPECT_EQ(next()->GetLabel(), "Try again");
    EXPECT_TRUE(next()->IsEnabled());
    EXPECT_FALSE(page->getProgressBar()->isShown());
    EXPECT_EQ(link->sessions->sessionRequests.load(), 0);
    EXPECT_EQ(server.requestCount(), 0u);

    click(wizard, wxID_FORWARD);
    EXPECT_EQ(wizard->GetCurrentPage(), page);
    EXPECT_EQ(page->getSessionText()->GetLabel(), "Generating session key");
    EXPECT_FALSE(bold(page->getSessionText()));
    EXPECT_FALSE(page->getSessionIcon()->IsShown());
    EXPECT_TRUE(page->getProgressBar()->isShown());
    EXPECT_EQ(next()->GetLabel(), "Try again") << "kept while the steps run again";
    ASSERT_TRUE(waitForLine(page->getSessionText(), "Comm error.", 60000));
}

TEST_F(DownloadPageTest, FirstSessionWithoutAnswerFailsWithNextStillDisabled)
{
    show({"", {}});
    ASSERT_TRUE(waitForLine(page->getSessionText(), "Generating session key failed."));
    EXPECT_TRUE(bold(page->getSessionText()));
    EXPECT_EQ(markWidth(page->getSessionIcon()), kErrorWidth);
    EXPECT_FALSE(page->getProgressBar()->isShown());
    EXPECT_FALSE(next()->IsEnabled());
    EXPECT_FALSE(page->getDownloadText()->IsShown());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(link->sessions->sessionRequests.load(), 1);
}

TEST_F(DownloadPageTest, FailedDownloadShowsTheLinkWithTheSessionAndOpenVerifiesASavedPackage)
{
    server.stop();
    show({session(), {}});
    ASSERT_TRUE(EventPump::until([this] { return page->getLinkPanel()->IsShown(); }, kRunMs));
    EXPECT_EQ(page->getDownloadText()->GetLabel(), "Downloading firmware failed.");
    EXPECT_EQ(markWidth(page->getDownloadIcon()), kErrorWidth);
    EXPECT_EQ(page->getLinkErrorText()->GetLabel(),
              "No response from the server. Maybe you are not connected to the internet or the server is not "
              "available.");
    const wxString url = page->getLinkUrlText()->GetLabelText();
    EXPECT_TRUE(url.StartsWith(wxString::FromUTF8(server.baseUrl()) + kScript + "?cmd=gethex&")) << url;
    EXPECT_EQ(queryOf(url.AfterFirst('?').ToStdString())["sessionstr"], session());
    EXPECT_FALSE(next()->IsEnabled());

    click(page, FUWDownloadFirmwarePage::ID_COPY_BUTTON);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject copied;
    EXPECT_TRUE(wxTheClipboard->GetData(copied));
    wxTheClipboard->Close();
    EXPECT_EQ(copied.GetText(), url);

    const wxString saved = files.path() + "/browser_download.zip";
    PackageZip::write(saved, packageWithFirstLine("#" + session()));
    page->openPackage(saved);
    EXPECT_EQ(page->getDownloadText()->GetLabel(), "Select firmware succeeded.");
    EXPECT_EQ(markWidth(page->getDownloadIcon()), kOkWidth);
    EXPECT_FALSE(page->getLinkPanel()->IsShown());
    EXPECT_TRUE(page->getVerifyText()->IsShown());
    bool barShown = false;
    ASSERT_TRUE(EventPump::until(
        [&] {
            barShown = barShown || page->getProgressBar()->isShown();
            return page->getVerifyText()->GetLabel() == "Verifying session key succeeded.";
        },
        kRunMs));
    EXPECT_FALSE(barShown) << "no bar during the verify after Open";
    EXPECT_TRUE(page->isVerified());
    EXPECT_TRUE(firmwareFile.EndsWith("browser_download" + wxString(wxFileName::GetPathSeparator()) + "quor.hex"));
}

TEST_F(DownloadPageTest, PageDestroyedDuringTheDownloadWaitsForItsRequest)
{
    HttpTestServer::Response slow = packageAnswer("pkg.zip", packageWithFirstLine("#" + session()));
    slow.chunkSize = 16;
    slow.pauseMs = 200;
    server.route(kScript, slow);
    show({session(), {}});
    ASSERT_TRUE(EventPump::until([this] { return server.requestCount() >= 1; }, kRunMs));
    delete wizard;
    wizard = nullptr;
    // The request ended with the page; nothing is left to reach the page that is gone.
    EXPECT_TRUE(EventPump::until([this] { return server.activeConnections() == 0; }, kRunMs));
    EXPECT_EQ(server.requestCount(), 1u);
}
