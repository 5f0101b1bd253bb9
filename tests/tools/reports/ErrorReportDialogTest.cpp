/*
 * Drives ErrorReportDialog through packing, choosing and sending reports against a loopback HTTP
 * server, with a temporary directory as the writable tree. The fixture opens that tree, then the
 * report store, and each test opens the dialog with its entries and steers it mostly by sending
 * command events. ReportBoxAnswers must be alive before a step that raises a message box, since it
 * answers the box and keeps its text. Packing and sending finish after the command returns, so the
 * tests pump events until a box appears or a state flag changes. Results are then read from three
 * places: the dialog, the requests the server received and the rows in the store.
 */
#include "tools/reports/ErrorReportDialog.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcPageParentPanel.h"
#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "tools/reports/ErrorReportManager.h"
#include "tools/reports/ErrorReportServer.h"

#include "ErrorReportTree.h"
#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/LogCapture.h"
#include "support/ScreenInput.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <iterator>

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace
{
// Answers the program's message boxes at once and keeps their texts.
class ReportBoxAnswers : public wxModalDialogHook
{
public:
    // The hook works only while the object lives: registered here, taken out in the destructor.
    // Tests make it after open() and before the command whose box they expect.
    explicit ReportBoxAnswers(int answer = wxID_OK) : m_answer(answer) { Register(); }
    ~ReportBoxAnswers() override { Unregister(); }
    std::vector<wxString> texts;
    std::vector<wxString> titles;

protected:
    // Any result other than wxID_NONE makes ShowModal() return it at once without showing the
    // dialog, so no test hangs in a modal loop. A dialog that is not a bcMessageDialog leaves an
    // empty text and is cancelled, which shows up in the count of texts.
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<bcMessageDialog*>(dialog);
        texts.push_back(box ? box->getMessage() : wxString());
        titles.push_back(dialog->GetTitle());
        return box ? m_answer : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

class ReportDialogFixture : public ::testing::Test
{
protected:
    // The order matters: the tree has to be open before errorReportDir() is asked for, and that
    // directory has to exist before the store opens its database in it.
    void SetUp() override
    {
        ErrorReportTree::open(writable, server.baseUrl());
        // The program's start adds the picture readers the header needs.
        wxInitAllImageHandlers();
        DirHelper::makePath(errorReportDir());
        store.Open(errorReportDir() + "reports.db");
    }
    // Destroy() on a top-level window only queues the deletion; the pumping afterwards carries it
    // out while the store and the tree the dialog uses still exist. A test that has already
    // removed its dialog sets the pointer to null so that it isn't destroyed twice.
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        EventPump::forMs(30);
        ErrorReportTree::close();
    }
    // The store and the entries go in before createControls(), so that the controls are built from
    // them. Returns once the window is on screen, with a little time for its first paint.
    void open(int kind, const std::vector<std::pair<const char*, wxString>>& entries)
    {
        dialog = new ErrorReportDialog(nullptr, kind);
        dialog->setReportStore(&store);
        for (const auto& entry : entries)
            dialog->setEntry(entry.first, entry.second);
        dialog->createControls();
        dialog->Move(40, 40);
        dialog->Show();
        ASSERT_TRUE(EventPump::until([this] { return dialog->IsShownOnScreen(); }, 3000));
        EventPump::forMs(100);
    }
    // Hands the event straight to the dialog, so the handler has run when ProcessEvent() returns.
    // No button takes part, which means the command arrives even where the button itself is
    // disabled; the pumping serves events the handler posted.
    void command(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        dialog->GetEventHandler()->ProcessEvent(click);
        EventPump::forMs(50);
    }
    // Sends only the event a picked radio button would send, with 1 as its checked value. As the
    // tests use it, the choice takes effect at the next ID_NEXT.
    void radio(int id)
    {
        wxCommandEvent pick(wxEVT_RADIOBUTTON, id);
        pick.SetInt(1);
        dialog->GetEventHandler()->ProcessEvent(pick);
        EventPump::forMs(30);
    }
    // Reads one pixel back from the window, after Update() has carried out any repaint still
    // pending. The default point lies at the corner of the header, where its background colour is
    // expected; other points are in the header's client coordinates.
    wxColour headerPixel(const wxPoint& point = wxPoint(1, 1))
    {
        wxWindow* header = dialog->getHeaderPanel();
        header->Update();
        wxClientDC dc(header);
        wxColour colour;
        dc.GetPixel(point.x, point.y, &colour);
        return colour;
    }

    TempDir writable;
    HttpTestServer server;
    ErrorReportManager store;
    // Not owned by a smart pointer, because wxWidgets deletes a top-level window itself after
    // Destroy(). Null means that no dialog is open, which TearDown() relies on.
    ErrorReportDialog* dialog = nullptr;
};
}

TEST_F(ReportDialogFixture, EachKindShowsItsTitleHeaderAndSecretOption)
{
    // One row per dialog kind. The mark is counted from the top left of the picture, not of the
    // header, and lies inside its 420 by 64 pixels.
    const struct
    {
        int kind;
        const char* title;
        const char* colour;
        bool secret;
        // A point of the kind's own picture, and its colour there.
        wxPoint mark;
        const char* markColour;
    } kinds[] = {{0, "Error reporting", "#630000", true, wxPoint(20, 50), "#F5B81A"},
                 {1, "Sharing center", "#004200", false, wxPoint(14, 32), "#8CD973"}};
    for (const auto& k : kinds)
    {
        // Made anew for each kind and before the dialog opens, so that a message about a missing
        // picture, logged while the header is built, is caught and belongs to this kind.
        LogCapture log;
        open(k.kind, {{"quorlog", writable.file("drive.qlog")}});
        EXPECT_EQ(dialog->GetTitle(), k.title);
        EXPECT_EQ(dialog->getSecretCheck() != nullptr, k.secret) << k.title;
        // A loaded display paints late: the pixel is read until it comes, or the wrong one stays.
        wxString pixel;
        EventPump::until([&] {
            pixel = headerPixel().GetAsString(wxC2S_HTML_SYNTAX).Upper();
            return pixel == wxString(k.colour).Upper();
        }, 2000);
        EXPECT_EQ(pixel, wxString(k.colour).Upper()) << k.title;
        // The shipped picture, not the stock one drawn for a missing file.
        for (const LogCapture::Line& line : log.lines())
            EXPECT_FALSE(line.text.Contains("DrawHelper::GetImage()")) << line.text;
        const auto pictures = CanvasDialogSupport::widgetsOf<bcStaticBitmap>(dialog->getHeaderPanel());
        ASSERT_EQ(pictures.size(), 1u) << k.title;
        bcStaticBitmap* picture = pictures[0];
        EXPECT_EQ(picture->getImage().GetSize(), wxSize(420, 64)) << k.title;
        // Moves the mark from picture to header coordinates: with the picture's corner at (10, 0),
        // the mark (20, 50) would be read at (30, 50).
        const wxPoint mark = picture->getRect().GetTopLeft() + k.mark;
        wxString markPixel;
        EventPump::until([&] {
            markPixel = headerPixel(mark).GetAsString(wxC2S_HTML_SYNTAX).Upper();
            return markPixel == k.markColour;
        }, 3000);
        EXPECT_EQ(markPixel, k.markColour) << k.title;
        EXPECT_TRUE(dialog->getAttachCheck()->isChecked());
        dialog->Destroy();
        dialog = nullptr;
        // Lets the queued deletion happen before the next kind opens its dialog.
        EventPump::forMs(30);
    }
}

TEST_F(ReportDialogFixture, OpenedWithOnlyAMessageNothingCanBeAttached)
{
    // Only the "msg" entry is given and no "quorlog", so the attach box has nothing to offer and
    // must be both disabled and unticked.
    open(0, {{"msg", "Crash in the table editor"}});
    EXPECT_FALSE(dialog->getAttachCheck()->IsEnabled());
    EXPECT_FALSE(dialog->getAttachCheck()->isChecked());
    EXPECT_EQ(dialog->getMessageText()->GetValue(), "Crash in the table editor");
}

TEST_F(ReportDialogFixture, NextShowsThePageTheRadioChoseAndPrevReturns)
{
    // Page 0 is the start, page 1 makes a new report and page 2 lists earlier packages. Next leads
    // from page 0 to one of the other two, never from 1 to 2, which is why it is disabled on both
    // and Prev goes back to 0 from either.
    open(0, {});
    EXPECT_FALSE(dialog->getPrevButton()->IsEnabled());
    command(ErrorReportDialog::ID_NEXT);
    EXPECT_EQ(dialog->getCurrentPage(), 1);
    EXPECT_TRUE(dialog->getPage(1)->IsShown());
    EXPECT_FALSE(dialog->getPage(0)->IsShown());
    EXPECT_TRUE(dialog->getPrevButton()->IsEnabled());
    EXPECT_FALSE(dialog->getNextButton()->IsEnabled());
    command(ErrorReportDialog::ID_PREV);
    EXPECT_EQ(dialog->getCurrentPage(), 0);
    EXPECT_TRUE(dialog->getPage(0)->IsShown());

    radio(ErrorReportDialog::ID_MODE_PREVIOUS);
    // Nothing changes before Next.
    EXPECT_TRUE(dialog->getPage(0)->IsShown());
    EXPECT_FALSE(dialog->getPage(2)->IsShown());
    command(ErrorReportDialog::ID_NEXT);
    EXPECT_EQ(dialog->getCurrentPage(), 2);
    EXPECT_TRUE(dialog->getPage(2)->IsShown());
    EXPECT_FALSE(dialog->getPage(1)->IsShown());
    EXPECT_TRUE(dialog->getPrevButton()->IsEnabled());
    EXPECT_FALSE(dialog->getNextButton()->IsEnabled());
    command(ErrorReportDialog::ID_PREV);
    EXPECT_EQ(dialog->getCurrentPage(), 0);
}

TEST_F(ReportDialogFixture, RemovingSelectedOtherFilesTakesExactlyThoseAndDuplicatesStay)
{
    open(0, {});
    wxListBox* list = dialog->getOtherFilesList();
    // "/a/5" is in the list twice on purpose. Selecting positions 1 and 4 must take "/a/2" and one
    // "/a/5", leaving four entries; removal by text would take both copies and leave three.
    for (const char* name : {"/a/1", "/a/2", "/a/3", "/a/4", "/a/5", "/a/5"})
        list->Append(name);
    ASSERT_EQ(list->GetCount(), 6u);
    list->SetSelection(1);
    list->SetSelection(4);
    command(ErrorReportDialog::ID_REMOVE_SELECTED);
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(list->GetString(0), "/a/1");
    EXPECT_EQ(list->GetString(1), "/a/3");
    EXPECT_EQ(list->GetString(2), "/a/4");
    EXPECT_EQ(list->GetString(3), "/a/5");
    command(ErrorReportDialog::ID_REMOVE_ALL);
    EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(ReportDialogFixture, AShortMessageIsRefusedAndThreeCharactersMakeAPackageKeptForLater)
{
    for (int kind : {0, 1})
    {
        open(kind, {});
        ReportBoxAnswers boxes;
        // Two characters are one short of the least accepted length. ChangeValue() sets the text
        // without a text event, so the check has to read the control when the command comes.
        dialog->getMessageText()->ChangeValue("ab");
        command(ErrorReportDialog::ID_CREATE_SEND_LATER);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], kind == 0 ? "Please write some description for the error"
                                            : "Please write some description for the share");
        EXPECT_FALSE(dialog->isPacking());

        dialog->getMessageText()->ChangeValue("abc");
        dialog->getUsernameText()->ChangeValue("tuner" + std::to_string(kind));
        command(ErrorReportDialog::ID_CREATE_SEND_LATER);
        // Packing goes on after the command has returned. The package path, the status label and
        // the bar are settled only once isPacking() is false.
        ASSERT_TRUE(EventPump::until([this] { return !dialog->isPacking(); }, 5000));
        EventPump::forMs(50);
        // Still the one box from the refused message: a package kept for later is reported on the
        // status label alone.
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(wxFileName::FileExists(dialog->getPackagePath()));
        EXPECT_TRUE(dialog->getStatusLabel()->getText().StartsWith(
            "Current pack: " + wxFileName(dialog->getPackagePath()).GetFullName() + " ("));
        EXPECT_EQ(server.requestCount(), 0u);
        // The stripes shown while the system was read are gone: the bar tells the share packed.
        const auto bars = CanvasDialogSupport::widgetsOf<bcProgressBar>(dialog->getPrevButton()->getParent());
        ASSERT_EQ(bars.size(), 1u);
        const bcProgressBar* bar = bars[0];
        EXPECT_FALSE(bar->isTimerRunning());
        EXPECT_EQ(bar->getFlags(), BCPB_SHOW_VALUE);
        EXPECT_EQ(bar->getDisplayText(), "100.0 %");
        dialog->Destroy();
        dialog = nullptr;
        EventPump::forMs(30);
    }
    // The user name typed is offered the next time.
    open(0, {});
    // Both rounds stored a name, "tuner0" and then "tuner1", and the last one wins.
    EXPECT_EQ(dialog->getUsernameText()->GetValue(), "tuner1");
}

TEST_F(ReportDialogFixture, UploadRepliesAreToldAndOnlyAcceptedOnesRecorded)
{
    // "told" is the text of the first box and "rows" the number of reports in the store after the
    // case. The store is shared by all cases, so the count adds up; the accepted reply stands
    // last, and every refused one before it must leave 0.
    const struct
    {
        int kind;
        int status;
        std::string body;
        const char* told;
        size_t rows;
    } cases[] = {
        {0, 200, R"({"retcode":"upload_error"})", "The upload was failed.", 0},
        {1, 200, R"({"retcode":"bad_extension"})", "The upload was failed.", 0},
        {0, 200, R"({"retcode":""})", "The server is not responding.", 0},
        {0, 200, "", "Unknown error.\n(Error 200)", 0},
        {0, 500, "oops", "Unknown error.\n(Error 500)", 0},
        {1, 200, R"({"retcode":"ok","link":"https://reports.example/r/9 ","key":"k9"})",
         "The report is successfully uploaded.\nFollow the state of the report:", 1},
    };
    size_t requests = 0;
    LogCapture log;
    for (const auto& c : cases)
    {
        server.route("/bugreport.php", HttpTestServer::text(c.status, c.body));
        open(c.kind, {});
        ReportBoxAnswers boxes;
        // Written after the dialog has opened: the list of earlier packages must pick the file up
        // by the time page 2 is shown.
        const wxString package = errorReportDir() + "Report-2026.01.02-03.04.05.zip";
        TempDir::writeText(package, "PK");
        radio(ErrorReportDialog::ID_MODE_PREVIOUS);
        command(ErrorReportDialog::ID_NEXT);
        ASSERT_GT(dialog->getPreviousList()->GetCount(), 0u);
        // The test selects nothing in the list itself, so the command works on the entry the
        // dialog has selected on its own.
        command(ErrorReportDialog::ID_SEND_SELECTED);
        ASSERT_TRUE(EventPump::until([&] { return !boxes.texts.empty(); }, 8000)) << c.body;
        EXPECT_EQ(boxes.texts[0], c.told) << c.body;
        ++requests;
        // The server counts over all cases, so the expected number grows by one each time. A
        // second attempt after a failed reply would break the match.
        ASSERT_EQ(server.requestCount(), requests);
        const HttpTestServer::Request sent = server.requests().back();
        std::string status;
        bool file = false;
        // The upload is a multipart form. The "status" field depends on the dialog kind, and
        // "uploadedfile" must come as a file part with exactly the two bytes written to the
        // package above.
        for (const auto& part : sent.parts)
        {
            if (part.name == "status")
                status = part.data;
            if (part.name == "uploadedfile" && part.isFile)
                file = part.data == "PK";
        }
        EXPECT_EQ(status, c.kind == 1 ? "12" : "0") << c.body;
        EXPECT_TRUE(file) << c.body;
        wxVariantHashArray rows;
        store.GetReportList(rows, "time", true);
        EXPECT_EQ(rows.size(), c.rows) << c.body;
        dialog->Destroy();
        dialog = nullptr;
        EventPump::forMs(30);
    }
    wxVariantHashArray rows;
    store.GetReportList(rows, "time", true);
    ASSERT_EQ(rows.size(), 1u);
    // The reply's link ended in a space; it is stored without it.
    EXPECT_EQ(rows[0]["url"].GetString(), "https://reports.example/r/9");
    EXPECT_EQ(rows[0]["key"].GetString(), "k9");
    // The log, which goes into every report, has each reply's outcome but never its key.
    EXPECT_EQ(log.countContaining("ErrorReportDialog::OnProgress() resp: "), std::size(cases));
    EXPECT_EQ(log.countContaining("k9"), 0u);
    EXPECT_EQ(log.countContaining("retcode"), 0u);
}

TEST_F(ReportDialogFixture, APlainHttpReportServerIsSentNothingWithoutTheTestServerSetting)
{
    server.route("/bugreport.php", HttpTestServer::text(200, R"({"retcode":"ok","link":"x","key":"k"})"));
    open(0, {});
    // Switched off only after the dialog is open, so the refusal shows that the setting is
    // consulted when the package is about to be sent and not just when the dialog is made.
    getConfigFile(0)->write(ServerAddressPolicy::kAllowHttpTestServerKey, false);
    ReportBoxAnswers boxes;
    TempDir::writeText(errorReportDir() + "Report-2026.01.02-03.04.05.zip", "PK");
    radio(ErrorReportDialog::ID_MODE_PREVIOUS);
    command(ErrorReportDialog::ID_NEXT);
    ASSERT_GT(dialog->getPreviousList()->GetCount(), 0u);
    command(ErrorReportDialog::ID_SEND_SELECTED);
    ASSERT_TRUE(EventPump::until([&] { return !boxes.texts.empty(); }, 8000));
    EXPECT_EQ(boxes.texts[0], "The server address \"" + wxString(server.baseUrl()) +
                                  "/bugreport.php\" is not an https address; it is not used.");
    // Time for a request that should not exist to reach the server, so that the count of 0 means
    // something.
    EventPump::forMs(100);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ReportDialogFixture, ADialogGoneDuringASendGetsNoEventAndCannotBeClosedBefore)
{
    HttpTestServer::Response slow = HttpTestServer::text(200, R"({"retcode":"ok","link":"x","key":"k"})");
    // The reply is held back for 3 seconds, which keeps the send under way during all the steps
    // below. It would be an accepted one, so a row in the store would betray that it was still
    // handled.
    slow.delayMs = 3000;
    server.route("/bugreport.php", slow);
    open(0, {});
    ReportBoxAnswers boxes;
    TempDir::writeText(errorReportDir() + "Report-2026.01.02-03.04.05.zip", "PK");
    radio(ErrorReportDialog::ID_MODE_PREVIOUS);
    command(ErrorReportDialog::ID_NEXT);
    command(ErrorReportDialog::ID_SEND_SELECTED);
    ASSERT_TRUE(dialog->isSending());
    // The package must have reached the server first; otherwise the dialog could be deleted before
    // the send had really begun.
    ASSERT_TRUE(server.waitForRequests(1, 3000));
    // Neither Close nor the close box ends it while the package goes out.
    command(ErrorReportDialog::ID_CLOSE);
    EXPECT_FALSE(dialog->Close());
    EXPECT_TRUE(dialog->IsShown());
    wxStopWatch watch;
    // Deleted directly, since Destroy() would only queue it and the stopwatch would measure
    // nothing. Staying under 2500 ms proves that the destructor does not wait for the 3000 ms
    // reply.
    delete dialog;
    dialog = nullptr;
    EXPECT_LT(watch.Time(), 2500);
    // An event still queued for the dead dialog would be delivered here, and a box would then
    // leave a text in boxes.
    EventPump::forMs(400);
    EXPECT_TRUE(boxes.texts.empty());
    wxVariantHashArray rows;
    EXPECT_EQ(store.GetReportList(rows, "time", true), 0u);
}

TEST_F(ReportDialogFixture, APackageOfAnotherDirectoryIsSentFromThere)
{
    server.route("/bugreport.php", HttpTestServer::text(200, R"({"retcode":"upload_error"})"));
    TempDir elsewhere;
    TempDir::writeText(elsewhere.file("Report-2025.03.04-05.06.07.zip"), "ELSEWHERE");
    TempDir::writeText(errorReportDir() + "Report-2026.01.02-03.04.05.zip", "PK");
    open(0, {});
    ReportBoxAnswers boxes;
    radio(ErrorReportDialog::ID_MODE_PREVIOUS);
    command(ErrorReportDialog::ID_NEXT);
    // Set after page 2 is already showing, so the list has to be filled again at once: exactly the
    // one package of the new directory, and not the one in errorReportDir() as well.
    dialog->setReportDir(elsewhere.path());
    ASSERT_EQ(dialog->getPreviousList()->GetCount(), 1u);
    command(ErrorReportDialog::ID_SEND_SELECTED);
    ASSERT_TRUE(EventPump::until([&] { return !boxes.texts.empty(); }, 8000));
    EXPECT_EQ(dialog->getPackagePath(), elsewhere.file("Report-2025.03.04-05.06.07.zip"));
    ASSERT_EQ(server.requestCount(), 1u);
    bool sentFromThere = false;
    const HttpTestServer::Request sent = server.requests()[0];
    for (const auto& part : sent.parts)
        sentFromThere = sentFromThere || (part.name == "uploadedfile" && part.data == "ELSEWHERE");
    EXPECT_TRUE(sentFromThere);
}

TEST_F(ReportDialogFixture, APackageThatCannotBeWrittenIsToldAndNothingIsSent)
{
    open(0, {});
    ReportBoxAnswers boxes;
    dialog->getMessageText()->ChangeValue("the engine stalls");
    // Folders where the package of this second and the next ones would go (the tests run
    // as root, so permissions would not stop the writer).
    const wxDateTime now = wxDateTime::Now();
    // A file cannot be created where a folder of the same name stands. Starting at 12:30:58, the
    // names for 58, 59, 00 and 01 are taken, which leaves room for the packing to start up to
    // three seconds later.
    for (int second = 0; second < 4; ++second)
        wxMkdir(errorReportDir() + (now + wxTimeSpan::Seconds(second)).Format("Report-%Y.%m.%d-%H.%M.%S.zip"));
    command(ErrorReportDialog::ID_CREATE_AND_SEND);
    // Both conditions are awaited, because the checks below need the box's text as well as the
    // state after packing has ended.
    ASSERT_TRUE(EventPump::until([&] { return !dialog->isPacking() && !boxes.texts.empty(); }, 5000));
    EXPECT_TRUE(boxes.texts[0].StartsWith("The package could not be written:")) << boxes.texts[0];
    EXPECT_TRUE(dialog->getPackagePath().empty());
    EventPump::forMs(200);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(dialog->isSending());
}

TEST_F(ReportDialogFixture, ADeadServerIsToldAsNoServerAnsweringAndNothingIsRecorded)
{
    // Nothing listens on the server's port any more.
    server.stop();
    open(1, {});
    ReportBoxAnswers boxes;
    TempDir::writeText(errorReportDir() + "Report-2026.01.02-03.04.05.zip", "PK");
    radio(ErrorReportDialog::ID_MODE_PREVIOUS);
    command(ErrorReportDialog::ID_NEXT);
    command(ErrorReportDialog::ID_SEND_SELECTED);
    ASSERT_TRUE(EventPump::until([&] { return !boxes.texts.empty(); }, 15000));
    // Named, with what to do and where the package stays to be sent later.
    const wxString told = "No report server answered at " + errorReportUploadAddress();
    EXPECT_TRUE(boxes.texts[0].StartsWith(told + ".\nCheck the network connection")) << boxes.texts[0];
    EXPECT_TRUE(boxes.texts[0].Contains("try again later")) << boxes.texts[0];
    EXPECT_TRUE(boxes.texts[0].Contains("Report-2026.01.02-03.04.05.zip")) << boxes.texts[0];
    // The label carries just the first sentence of the box, without the advice and the package
    // name.
    EXPECT_EQ(dialog->getStatusLabel()->getText(), told);
    EXPECT_EQ(boxes.titles[0], "Message");
    EXPECT_FALSE(dialog->isSending());
    EXPECT_TRUE(wxFileName::FileExists(errorReportDir() + "Report-2026.01.02-03.04.05.zip"));
    wxVariantHashArray rows;
    EXPECT_EQ(store.GetReportList(rows, "time", true), 0u);
}

TEST_F(ReportDialogFixture, ThePageTellsWhatWillBeSentAsTheUserChangesIt)
{
    TempDir::writeText(writable.file("drive.qlog"), "log data");
    // The configuration name holds a path on purpose: "K5-1/../B.quorcfg" must be told as
    // "K5-1___B.quorcfg", where each slash and the ".." between them become one underscore.
    open(0, {{"quorlog", writable.file("drive.qlog")}, {"quorcfgData", "[K5]\n"}, {"quorcfgName", "K5-1/../B.quorcfg"}});
    // Drops the heading, which is everything up to the first line break, and reads the label anew
    // at each call.
    const auto told = [this] { return dialog->getContentsLabel()->getText().AfterFirst('\n'); };
    EXPECT_TRUE(dialog->getContentsLabel()->getText().StartsWith("Sent with the report:\n"));
    EXPECT_TRUE(told().Contains("drive.qlog, K5-1___B.quorcfg, the system information")) << told();
    EXPECT_FALSE(told().Contains("your message")) << told();

    // Ticked, the box shows its mark: the picture of the box differs from the unticked one's.
    ASSERT_TRUE(dialog->getAttachCheck()->isChecked());
    ASSERT_NE(dialog->getAttachCheck()->getImage(), nullptr);
    // wxImage objects share their pixels when assigned, so a deep copy is taken; it stays as it is
    // even if the box redraws its own image in place.
    const wxImage ticked = dialog->getAttachCheck()->getImage()->Copy();

    // Unticked by a click: neither the log nor the configuration any more.
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        dialog->getAttachCheck()->ProcessEvent(event);
    }
    ASSERT_TRUE(EventPump::until([&] { return !told().Contains("drive.qlog"); }, 2000)) << told();
    EXPECT_FALSE(dialog->getAttachCheck()->isChecked());
    EXPECT_FALSE(told().Contains(".quorcfg")) << told();
    const wxImage unticked = *dialog->getAttachCheck()->getImage();
    // The loop below reads both images at the same coordinates, so their sizes have to agree
    // first.
    ASSERT_EQ(ticked.GetSize(), unticked.GetSize());
    // The mark covers a good part of the box: far more than a few pixels of anti-aliasing.
    int differing = 0;
    for (int y = 0; y < ticked.GetHeight(); ++y)
        for (int x = 0; x < ticked.GetWidth(); ++x)
            if (ticked.GetRed(x, y) != unticked.GetRed(x, y) || ticked.GetGreen(x, y) != unticked.GetGreen(x, y) ||
                ticked.GetBlue(x, y) != unticked.GetBlue(x, y))
                ++differing;
    EXPECT_GT(differing, 20) << "a ticked box drawn as an empty one";

    // SetValue() sends a text event, unlike ChangeValue(), and that event is what lets the page
    // add "your message".
    dialog->getMessageText()->SetValue("stalls");
    TempDir::writeText(writable.file("photo.png"), "png");
    // The same file goes in twice with only the first entry selected, so removing takes one and
    // leaves "1 other file". Append() sends no event; the line is expected to be right after the
    // remove command.
    dialog->getOtherFilesList()->Append(writable.file("photo.png"));
    dialog->getOtherFilesList()->SetSelection(0);
    dialog->getOtherFilesList()->Append(writable.file("photo.png"));
    command(ErrorReportDialog::ID_REMOVE_SELECTED);
    EXPECT_TRUE(told().EndsWith("1 other file, the system information, your message")) << told();
    command(ErrorReportDialog::ID_REMOVE_ALL);
    EXPECT_TRUE(told().EndsWith("the system information, your message")) << told();
    EXPECT_FALSE(told().Contains("other file")) << told();
}

TEST_F(ReportDialogFixture, TheLineOfWhatIsSentStaysWholeAsTheUserTypesAMessage)
{
    struct Case
    {
        const char* what;
        const char* log;
        const char* config;
    } cases[] = {
        // Wider than anything else on the page, as one line.
        {"names wider than the page", "K5-14000-track-day-at-the-ring-third-session-afternoon.qlog",
         "K5-14000-track-day-at-the-ring-third-session-afternoon.quorcfg"},
        // The message goes on a line of its own, which the page must make room for.
        {"a message on a new line", "K5-14000-ring-third-session-afternoon.qlog",
         "K5-14000-ring-third-session-afternoon-dry.quorcfg"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        // The pointer still holds the dialog of the previous case; it is null only in the first
        // round. The pumping deletes the old window before a new one opens.
        if (dialog)
            dialog->Destroy();
        EventPump::forMs(30);
        const wxString log = writable.file(item.log);
        TempDir::writeText(log, "log data");
        open(0, {{"quorlog", log}, {"quorcfgData", "[K5]\n"}, {"quorcfgName", item.config}});
        command(ErrorReportDialog::ID_NEXT);
        ASSERT_EQ(dialog->getCurrentPage(), 1);
        bcLabel* label = dialog->getContentsLabel();
        wxWindow* page = dialog->getPage(1);
        // Whole: as wide and high as its lines, inside its page, the page inside the dialog,
        // and clear of the buttons under it.
        const auto whole = [&] {
            // Everything here is in page coordinates except onDialog: the page's place is taken by
            // way of the screen, as its own position counts from its parent, which need not be the
            // dialog. Returns false for any overlap with a button, too small a label, or a label
            // or page that sticks out.
            const wxRect needed = label->getTextRect();
            const wxRect placed = label->getRect();
            const wxRect onDialog(dialog->ScreenToClient(page->GetScreenPosition()), page->GetSize());
            for (bcButton* button : CanvasDialogSupport::buttonsOf(dialog->getPage(1)))
                if (button->getRect().Intersects(placed))
                    return false;
            return placed.width >= needed.width && placed.height >= needed.height &&
                   wxRect(page->GetClientSize()).Contains(placed) && wxRect(dialog->GetClientSize()).Contains(onDialog);
        };
        // Checked before typing too, so that a failure further down can only come from the added
        // message.
        ASSERT_TRUE(whole());
        ASSERT_FALSE(label->getText().Contains("your message"));
        const int linesBefore = static_cast<int>(label->getText().Freq('\n'));
        // Typed as the user types it, which adds the message to the line.
        ASSERT_TRUE(ScreenInput::typeInto(dialog->getMessageText(), "The engine stalls at idle"));
        ASSERT_TRUE(EventPump::until([&] { return label->getText().Contains("your message"); }, 2000))
            << label->getText();
        EXPECT_TRUE(label->getText().Contains(item.log)) << "nothing of the line dropped";
        EXPECT_TRUE(label->getText().Contains(item.config)) << "nothing of the line dropped";
        // The text may change before the layout has followed, so the condition is given up to 2
        // seconds to become true.
        EXPECT_TRUE(EventPump::until(whole, 2000))
            << label->getText() << ": placed " << label->getRect().width << "x" << label->getRect().height
            << ", needs " << label->getTextRect().width << "x" << label->getTextRect().height << ", page "
            << page->GetClientSize().x << "x" << page->GetClientSize().y << ", " << linesBefore << " line breaks before";
    }
}
