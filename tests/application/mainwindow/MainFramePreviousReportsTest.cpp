/*
 * Drives three rows of the Help menu that share one handler: one opens the list of sent reports,
 * two open the report dialog. Modal hooks act from inside the dialogs and keep what they saw,
 * because the menu event returns only when the dialog has ended. For the list, a local HTTP server
 * answers the status request, and the test follows the reply from the server through the cell on
 * screen to the stored row.
 */
#include "application/mainwindow/MainFrame.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/QuorContextHelper.h"
#include "tools/reports/ErrorReportListDialog.h"
#include "tools/reports/ErrorReportDialog.h"
#include "tools/reports/ErrorReportManagerIF.h"
#include "foundation/web/WebUpdateRequest.h"

#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/PlainMainFrameTest.h"
#include "support/ReportDialogHook.h"
#include "support/WindowLookup.h"
#include "support/HttpTestServerSetting.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <string>

namespace
{
::testing::Environment* const kReportsTheme =
    ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Inside the list's modal loop: one press of "Update statuses", then OK once the reply is
// applied; the loop's own timer watches, so every event reaches the list meanwhile.
class UpdateOnceHook : public wxModalDialogHook, public wxTimer
{
public:
    UpdateOnceHook() { Register(); }
    ~UpdateOnceHook() override
    {
        Stop();
        Unregister();
    }

    wxString title;
    wxString cell;
    wxString statusLine = "<not shown>";

    void Notify() override
    {
        if (!m_list)
            return;
        // Before the press nothing is being fetched either, so m_pressed keeps an early tick from
        // passing for the finished update.
        const bool done = m_pressed && !m_list->isFetching() && m_list->getStatusLine()->getText(0).empty();
        // After 10 seconds the loop is ended anyway with whatever the list shows, so a lost reply
        // fails the expectations and does not hang the test.
        if (!done && m_watch.Time() < 10000)
            return;
        Stop();
        bcLabel* status = m_list->getCell("k1", "status");
        cell = status ? status->getText(0) : wxString();
        statusLine = m_list->getStatusLine()->getText(0);
        m_list->EndModal(wxID_OK);
        m_list = nullptr;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_list = dynamic_cast<ErrorReportListDialog*>(dialog);
        if (!m_list)
            return wxID_CANCEL;
        title = m_list->GetTitle();
        // Enter runs before the dialog's loop, so the press is queued for it; wxID_NONE below lets
        // the dialog open as usual.
        m_list->CallAfter([this] {
            CanvasDialogSupport::press(m_list->getUpdateButton());
            m_pressed = true;
        });
        m_watch.Start();
        Start(20);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    ErrorReportListDialog* m_list = nullptr;
    bool m_pressed = false;
    wxStopWatch m_watch;
};

class MainFramePreviousReportsTest : public PlainMainFrameTest
{
protected:
    void SetUp() override
    {
        // The server member is constructed before SetUp runs, so its address is known when the
        // settings are written.
        openWindow("\n[gps]\nenabled=0\n[webservice]\nreportserver=" + server.baseUrl() + "/\n" + kAllowHttpTestServerLine);
    }
    HttpTestServer server;
};
}

TEST_F(MainFramePreviousReportsTest, TheHelpRowOpensTheListOfTheRegisteredStoreAndAsksTheServer)
{
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnErrorReports"));
    auto* store = dynamic_cast<ErrorReportManagerIF*>(QuorContextHelper::getObject("ErrorReportManagerIF"));
    ASSERT_NE(store, nullptr);
    // The key k1 ties the parts together: it is stored here, sent as keys[0], returned in the
    // reply and used to find the cell.
    store->AddReport(server.baseUrl() + "/view.php?k=k1", wxDateTime::Now(), wxVariant("k1"));
    // Status 2 has the title Seen in this reply, which the cell shows as "Seen!" below. The route
    // must stand before the menu command, as the request is made within it.
    server.route("/reports.php", HttpTestServer::text(200, R"({"statusdesc": {"2": {"title": "Seen", "color": "#0000ff"}},
                                                              "statuses": [{"key": "k1", "status": 2, "cc": 0, "ac": 0}]})"));
    const int item = WindowLookup::menuItem(frame, "Help", "Previously sent reports");
    ASSERT_NE(item, wxNOT_FOUND);
    // Its two neighbours of the same handler open the report dialog.
    EXPECT_NE(WindowLookup::menuItem(frame, "Help", "Error reporting"), wxNOT_FOUND);
    EXPECT_NE(WindowLookup::menuItem(frame, "Help", "Quor Sharing Center"), wxNOT_FOUND);
    UpdateOnceHook hook;
    wxCommandEvent event(wxEVT_MENU, item);
    frame->ProcessWindowEvent(event);
    EXPECT_EQ(frame->getLastCommandHandler(), "OnErrorReports");
    EXPECT_EQ(hook.title, "Latest reports");
    EXPECT_EQ(hook.cell, "Seen!");
    EXPECT_EQ(hook.statusLine, "");
    // One press of the button makes one request in all; a second, say from opening the list, would
    // fail here.
    ASSERT_EQ(server.requestCount(), 1u);
    const HttpTestServer::Request request = server.requests()[0];
    EXPECT_EQ(request.target, "/reports.php?cmd=getstatus");
    EXPECT_EQ(request.header("user-agent"), makeUserAgent().ToStdString());
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].name, "keys[0]");
    EXPECT_EQ(request.parts[0].data, "k1");
    wxVariantHashArray rows;
    ASSERT_EQ(store->GetReportList(rows, "time", false), 1u);
    // The status went into the store as well as onto the screen.
    EXPECT_EQ(rows[0]["status"].GetLong(), 2);
}

namespace
{
// Records the report dialog the menu opened and ends it at once.
class ReportDialogOpenedHook : public ReportDialogHook
{
public:
    wxString title;
    bool secretOffered = false;

protected:
    void look(ErrorReportDialog& report) override
    {
        // Copied here, while the dialog still exists.
        title = report.GetTitle();
        secretOffered = report.getSecretCheck() != nullptr;
    }
};
}

TEST_F(MainFramePreviousReportsTest, TheErrorAndSharingRowsOpenTheReportDialogOfTheirKind)
{
    const struct
    {
        const char* label;
        const char* title;
        bool secret;
    } rows[] = {{"Error reporting", "Error reporting", true}, {"Quor Sharing Center", "Sharing center", false}};
    for (const auto& row : rows)
    {
        const int item = WindowLookup::menuItem(frame, "Help", row.label);
        ASSERT_NE(item, wxNOT_FOUND) << row.label;
        // A new hook for each row, so the count starts again and 1 means this row's dialog.
        ReportDialogOpenedHook hook;
        wxCommandEvent event(wxEVT_MENU, item);
        frame->ProcessWindowEvent(event);
        // The handler's name is the same for both rows; the title and the secret check box tell
        // them apart.
        EXPECT_EQ(frame->getLastCommandHandler(), "OnErrorReports");
        EXPECT_EQ(hook.opened, 1) << row.label;
        EXPECT_EQ(hook.title, row.title);
        EXPECT_EQ(hook.secretOffered, row.secret) << row.label;
    }
}
