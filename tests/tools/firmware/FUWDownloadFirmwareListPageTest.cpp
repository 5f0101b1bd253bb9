#include "tools/firmware/FUWDownloadFirmwareListPage.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/common/DirHelper.h"
#include "tools/firmware/FirmwareUpgradeWizard.h"

#include "FirmwareWizardTestSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <memory>
#include <ostream>
#include <string>

namespace
{
const char* const kScript = "/k5update/fwupdate.php";
const char* const kTwoFirmwares =
    "{\"firmwares\":[{\"version\":\"1.1.55\"},{\"version\":\"1.1.50\"}],\"matfactors\":[],\"coolants\":[]}";
const wxString kNoResponse =
    "No response from the server. Maybe you are not connected to the internet or the server is not available.";

// The marks are told apart by their size: ok 8 pixels wide, error 9.
const int kOkWidth = 8;
const int kErrorWidth = 9;

class ListPageTest : public ::testing::Test
{
protected:
    ListPageTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        prepareUpdateTree(server.baseUrl(), kOkWidth, kErrorWidth, false);
        frame->Show();
    }
    ~ListPageTest() override
    {
        if (wizard)
            wizard->Hide();
        wizard.reset();
        frame->Destroy();
        EventPump::forMs(10);
    }

    // The wizard on its list page, once the server's answer has been shown.
    FUWDownloadFirmwareListPage* showListPage()
    {
        wizard = std::make_unique<FirmwareUpgradeWizard>(frame, &device);
        auto* list = dynamic_cast<FUWDownloadFirmwareListPage*>(wizard->getPage(1));
        wizard->Show();
        wizard->ShowPage(wizard->getPage(0));
        wizard->ShowPage(list);
        EXPECT_TRUE(EventPump::until([list] { return !list->getProgressBar()->isShown(); }, 20000))
            << "no answer shown";
        return list;
    }

    static int markWidth(const wxStaticBitmap* mark) { return mark->GetBitmap().GetWidth(); }
    static bool bold(const wxStaticText* text) { return text->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }
    wxButton* button(int id) const { return wizardButton(wizard.get(), id); }

    SettingsDir settings;
    TempDir files;
    HttpTestServer server;
    RecordingDeviceController device;
    wxFrame* frame;
    std::unique_ptr<FirmwareUpgradeWizard> wizard;
};

struct AnswerRow
{
    const char* name;
    // -1: the server is gone.
    int status;
    std::string body;
    size_t firmwares;
    const char* downloadLine;
    int downloadMark;
    const char* checkLine;
    const char* errorText;
    const char* hint;
    bool next;
    const char* cancel;
};

void PrintTo(const AnswerRow& row, std::ostream* out)
{
    *out << row.name;
}

class ListPageAnswer : public ListPageTest, public ::testing::WithParamInterface<AnswerRow>
{
};
}

TEST_P(ListPageAnswer, ShowsTheOutcomeOfTheListRequest)
{
    const AnswerRow row = GetParam();
    if (row.status < 0)
        server.stop();
    else
        server.route(kScript, HttpTestServer::text(row.status, row.body));
    FUWDownloadFirmwareListPage* list = showListPage();

    EXPECT_FALSE(button(wxID_BACKWARD)->IsEnabled());
    EXPECT_FALSE(list->getProgressBar()->isTimerRunning());
    EXPECT_EQ(wizard->getDescs().firmwares.size(), row.firmwares);
    EXPECT_EQ(list->getDownloadText()->GetLabel(), row.downloadLine);
    EXPECT_TRUE(bold(list->getDownloadText()));
    EXPECT_TRUE(list->getDownloadIcon()->IsShown());
    EXPECT_EQ(markWidth(list->getDownloadIcon()), row.downloadMark);
    const bool downloaded = row.downloadMark == kOkWidth;
    EXPECT_EQ(list->getCheckText()->IsShown(), downloaded);
    EXPECT_EQ(list->getLinkPanel()->IsShown(), !downloaded);
    if (downloaded)
    {
        EXPECT_EQ(list->getCheckText()->GetLabel(), row.checkLine);
        EXPECT_TRUE(bold(list->getCheckText()));
        EXPECT_EQ(markWidth(list->getCheckIcon()), row.firmwares > 0 ? kOkWidth : kErrorWidth);
        EXPECT_EQ(list->getHintText()->GetLabel(), row.hint);
        EXPECT_TRUE(list->getHintText()->IsShown());
    }
    else
    {
        EXPECT_EQ(list->getLinkErrorText()->GetLabelText(), row.errorText);
        EXPECT_EQ(list->getLinkUrlText()->GetLabelText(),
                  wxString::FromUTF8(server.baseUrl()) + "/k5update/fwupdate.php?cmd=list&file");
    }
    EXPECT_EQ(button(wxID_FORWARD)->IsEnabled(), row.next);
    EXPECT_EQ(button(wxID_CANCEL)->GetLabel(), row.cancel);
    EXPECT_TRUE(button(wxID_CANCEL)->IsEnabled());
    if (row.status >= 0)
    {
        ASSERT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.requests()[0].target, "/k5update/fwupdate.php?cmd=list");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ListPageAnswer,
    ::testing::Values(
        AnswerRow{"Offered", 200, kTwoFirmwares, 2, "Downloading list of available firmwares succeeded.", kOkWidth,
                  "Checking firmware list succeeded.", "", "Click Next to continue", true, "&Cancel"},
        AnswerRow{"EmptyArray", 200, "{\"firmwares\":[]}", 0, "Downloading list of available firmwares succeeded.",
                  kOkWidth, "No firmware is available.", "", "Click Finish", false, "Finish"},
        AnswerRow{"NotJson", 200, "{\"firmwares\":[{\"version\":", 0,
                  "Downloading list of available firmwares succeeded.", kOkWidth, "No firmware is available.", "",
                  "Click Finish", false, "Finish"},
        AnswerRow{"ServerDown", -1, "", 0, "Downloading list of available firmwares failed.", kErrorWidth, "",
                  kNoResponse.c_str(), "", false, "&Cancel"},
        AnswerRow{"OneByte", 200, "x", 0, "Downloading list of available firmwares failed.", kErrorWidth, "",
                  "Response is empty.", "", false, "&Cancel"},
        AnswerRow{"BadStatus", 500, "broken", 0, "Downloading list of available firmwares failed.", kErrorWidth, "",
                  "Bad response from the server.", "", false, "&Cancel"}),
    [](const ::testing::TestParamInfo<AnswerRow>& info) { return std::string(info.param.name); });

TEST_F(ListPageTest, FinishAfterAnEmptyOfferCancelsTheWizard)
{
    server.route(kScript, HttpTestServer::text(200, "{\"firmwares\":[]}"));
    showListPage();
    ASSERT_EQ(button(wxID_CANCEL)->GetLabel(), "Finish");
    clickButton(button(wxID_CANCEL));
    EXPECT_EQ(device.restarts, 1);
    EXPECT_FALSE(wizard->IsShown());
    EXPECT_EQ(wizard->GetReturnCode(), wxID_CANCEL);
}

TEST_F(ListPageTest, OpenedFilesReplaceTheOfferByTheirFirstLine)
{
    server.stop();
    FUWDownloadFirmwareListPage* list = showListPage();
    ASSERT_TRUE(list->getLinkPanel()->IsShown());

    EXPECT_FALSE(list->openListFile(files.file("missing.json")));
    EXPECT_TRUE(list->getLinkPanel()->IsShown()) << "a file that cannot be read changes nothing";

    const wxString empty = files.file("empty.json");
    TempDir::writeText(empty, "");
    ASSERT_TRUE(list->openListFile(empty));
    EXPECT_EQ(list->getCheckText()->GetLabel(), "No firmware is available.");
    EXPECT_TRUE(list->getCheckText()->IsShown());
    EXPECT_EQ(markWidth(list->getCheckIcon()), kErrorWidth);
    EXPECT_EQ(list->getHintText()->GetLabel(), "Click Finish");
    EXPECT_EQ(button(wxID_CANCEL)->GetLabel(), "Finish");
    EXPECT_TRUE(list->getLinkPanel()->IsShown()) << "offered again";
    EXPECT_FALSE(button(wxID_FORWARD)->IsEnabled());

    const wxString saved = files.file("list.json");
    TempDir::writeText(saved, std::string(kTwoFirmwares) + "\n{\"firmwares\":[{\"version\":\"9.9.9\"}]}\n");
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(list->openListFile(saved));
        ASSERT_EQ(wizard->getDescs().firmwares.size(), 2u) << "first line only, and never doubled";
        EXPECT_EQ(wizard->getDescs().firmwares[0].version, "1.1.55");
    }
    EXPECT_EQ(list->getCheckText()->GetLabel(), "Opening and Checking firmware list succeeded.");
    EXPECT_EQ(markWidth(list->getCheckIcon()), kOkWidth);
    EXPECT_EQ(list->getHintText()->GetLabel(), "Click Next to continue");
    EXPECT_FALSE(list->getLinkPanel()->IsShown());
    EXPECT_TRUE(button(wxID_FORWARD)->IsEnabled());
    EXPECT_EQ(button(wxID_CANCEL)->GetLabel(), "Cancel");
    // The download's own line keeps its failure.
    EXPECT_EQ(list->getDownloadText()->GetLabel(), "Downloading list of available firmwares failed.");
    EXPECT_EQ(markWidth(list->getDownloadIcon()), kErrorWidth);
}

TEST_F(ListPageTest, OpenButtonCancelledChangesNothing)
{
    server.stop();
    FUWDownloadFirmwareListPage* list = showListPage();
    ModalRecorder recorder(wxID_CANCEL);
    wxCommandEvent click(wxEVT_BUTTON, FUWDownloadFirmwareListPage::ID_OPEN_BUTTON);
    list->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(recorder.shown.size(), 1u) << "the file dialog was asked for";
    EXPECT_TRUE(list->getLinkPanel()->IsShown());
    EXPECT_FALSE(list->getCheckText()->IsShown());
}

TEST_F(ListPageTest, CopyPutsTheShownLinkOnTheClipboard)
{
    server.stop();
    FUWDownloadFirmwareListPage* list = showListPage();
    wxCommandEvent click(wxEVT_BUTTON, FUWDownloadFirmwareListPage::ID_COPY_BUTTON);
    list->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), list->getLinkUrlText()->GetLabelText());
    EXPECT_TRUE(text.GetText().EndsWith("cmd=list&file"));
}

TEST_F(ListPageTest, PageGoingDuringTheRequestGetsNoAnswer)
{
    HttpTestServer::Response slow = HttpTestServer::text(200, kTwoFirmwares);
    slow.chunkSize = 4;
    slow.pauseMs = 30;
    server.route(kScript, slow);
    wizard = std::make_unique<FirmwareUpgradeWizard>(frame, &device);
    wizard->Show();
    wizard->ShowPage(wizard->getPage(0));
    wizard->ShowPage(wizard->getPage(1));
    ASSERT_TRUE(server.waitForRequests(1));
    wizard.reset();
    // The request ended with the page; nothing is left to reach the page that is gone.
    EXPECT_TRUE(EventPump::until([this] { return server.activeConnections() == 0; }, 5000));
    EXPECT_EQ(server.requestCount(), 1u);
}
