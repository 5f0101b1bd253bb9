/*
 * Exercises ErrorReportListDialog, which lists stored reports and asks the report server for their
 * statuses. The fixture puts a store on a real file and has a loopback server answer with replies
 * the tests choose in advance. Rows are added first, then the dialog is opened, and updates are
 * started by real pointer clicks on its button. What a reply did is checked both in the cells and
 * in the file, read through a second store. A row shows what is new by comparing the reply with
 * the stored values, so the order of the replies within a test matters.
 */
#include "tools/reports/ErrorReportListDialog.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcToolTip.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "tools/reports/ErrorReportManager.h"
#include "foundation/platform/BrowserLauncher.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "foundation/web/WebUpdateRequest.h"

// Before sqlite3.h, whose names it uses for its own.
#include <wx/wxsqlite3.h>

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "ErrorReportTree.h"
#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/SqlScript.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{
// The two codes the test server describes, around the statuses given.
std::string replyWith(const std::string& statuses)
{
    // The raw string needs a delimiter of its own: the colour "rgba(0, 170, 0, 255)" contains a
    // bracket followed by a quote, which would end a plain raw string. Codes other than 0 and 3
    // have no description here.
    return R"json({"statusdesc": {"0": {"title": "Open", "color": "#808080"},
                                  "3": {"title": "Fixed", "color": "rgba(0, 170, 0, 255)"}},
                   "statuses": [)json" +
           statuses + "]}";
}

// The status list of a store on a real file, its server the loopback one named in the settings.
class ReportListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ErrorReportTree::open(writable, server.baseUrl());
        store.Open(dir.file("reports.db"));
        server.route("/reports.php", [this](const HttpTestServer::Request&) {
            // Taken by answer() and answerInTurn() as well, so a request sees a whole set of
            // replies and delays.
            std::lock_guard<std::mutex> hold(m_replyLock);
            // Queued replies go first, one per request; once they are used up, m_reply answers
            // every further request.
            HttpTestServer::Response response = HttpTestServer::text(m_status, m_replies.empty() ? m_reply : m_replies.front());
            if (!m_replies.empty())
                m_replies.erase(m_replies.begin());
            // Delays are used up separately from the replies. With three replies and only one
            // delay of 2000, the first is late and the other two come at once.
            if (!m_delays.empty())
            {
                response.delayMs = m_delays.front();
                m_delays.erase(m_delays.begin());
            }
            return response;
        });
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        EventPump::forMs(30);
        ErrorReportTree::close();
    }

    // The time is in seconds since the epoch. A comment count is written by SQL, since AddReport()
    // takes none; the highest id is the row just added.
    void add(const std::string& url, long seconds, const std::string& key, long comments = 0)
    {
        store.AddReport(url, wxDateTime(static_cast<time_t>(seconds)), wxVariant(wxString(key)));
        if (comments)
            SqlScript::run(dir.file("reports.db"), "UPDATE reports SET comments = " + std::to_string(comments) +
                                                        " WHERE id = (SELECT max(id) FROM reports);");
    }
    void open()
    {
        dialog = new ErrorReportListDialog(nullptr, &store);
        dialog->Move(60, 60);
        dialog->Show();
        // The tests click by pointer, so the dialog has to lie on top to get the clicks.
        dialog->Raise();
        ASSERT_TRUE(EventPump::until([this] { return dialog->IsShownOnScreen(); }, 3000));
        EventPump::forMs(150);
    }
    void answer(const std::string& body)
    {
        std::lock_guard<std::mutex> hold(m_replyLock);
        m_reply = body;
    }
    void answerInTurn(const std::vector<std::string>& bodies, const std::vector<int>& delays)
    {
        std::lock_guard<std::mutex> hold(m_replyLock);
        m_replies = bodies;
        m_delays = delays;
    }
    // A click on "Update statuses" by the pointer, as the user gives it.
    bool clickUpdate()
    {
        const wxRect button = dialog->getUpdateButton()->getRect();
        // Away first: a synced move to where the pointer already is waits for a motion.
        CanvasProbes::pointTo(dialog, wxPoint(2, 2));
        // The button's rectangle is in the dialog's coordinates, and the click goes to its middle.
        return CanvasProbes::clickAt(dialog, wxPoint(button.x + button.width / 2, button.y + button.height / 2));
    }
    // Clicked, and the reply applied.
    bool fetch()
    {
        // Counted before the click, as the request might arrive before a later count. The reply
        // counts as applied when the pass has ended and the status line is empty; a failed request
        // leaves a message there, so fetch() then returns false.
        const size_t before = server.requestCount();
        return clickUpdate() && server.waitForRequests(before + 1) &&
               EventPump::until([this] { return !dialog->isFetching() && text(dialog->getStatusLine()).empty(); });
    }
    static wxString text(bcLabel* label) { return label ? label->getText(0) : wxString("<none>"); }
    wxString cell(const wxString& key, const wxString& role) const { return text(dialog->getCell(key, role)); }
    std::vector<std::string> stored() const
    {
        // Through a store of its own: the file holds the keys sealed.
        ErrorReportManager reader;
        reader.Open(dir.file("reports.db"));
        wxVariantHashArray records;
        // Sorted by id, so the rows come in the order they were added, whatever order the dialog
        // shows. Each is told as key|status|comments|attachments.
        reader.GetReportList(records, "id", true);
        std::vector<std::string> rows;
        for (size_t i = 0; i < records.size(); ++i)
        {
            wxVariantHash& record = records[i];
            rows.push_back((record["key"].MakeString() + "|" + record["status"].MakeString() + "|" +
                            record["comments"].MakeString() + "|" + record["attachments"].MakeString())
                               .utf8_string());
        }
        return rows;
    }

    CanvasProbes::PointerLock pointer;
    TempDir writable;
    TempDir dir;
    ErrorReportManager store;
    HttpTestServer server;
    // A weak reference turns null by itself when the window is deleted. A test can delete the
    // dialog and TearDown() will still do the right thing.
    wxWeakRef<ErrorReportListDialog> dialog;
    // The status the test server answers with.
    std::atomic<int> m_status{200};

private:
    std::mutex m_replyLock;
    std::string m_reply = replyWith("");
    std::vector<std::string> m_replies;
    std::vector<int> m_delays;
};
}

TEST_F(ReportListFixture, RowsComeNewestFirstAndAFetchMarksWhatChangedSinceTheLastLook)
{
    const std::string base = server.baseUrl() + "/";
    // Added out of date order on purpose: by time the rows must come as solo, dup-new, dup-old.
    // The last two share a key, and one of them links to a foreign host.
    add(base + "view.php?k=solo", 1300000300, "solo", 2);
    add(base + "view.php?k=dup-old", 1300000100, "dup");
    add("https://elsewhere.example/dup-new", 1300000200, "dup");
    open();
    const std::vector<wxString> texts = CanvasDialogSupport::textsOf(dialog);
    const std::vector<wxString> head(texts.begin(), texts.begin() + 5);
    EXPECT_EQ(head, (std::vector<wxString>{"Link", "Status", "Comments", "Attachments", "Date"}));
    // Three rows of five cells, then the status line.
    ASSERT_EQ(texts.size(), 5u + 15u + 1u);
    // Column c of row r is at 5 + 5 * r + c, after the five headings. Index 14 is thus the date of
    // the second row: 5 + 5 * 1 + 4.
    EXPECT_EQ(texts[5], "Open url...");
    EXPECT_EQ(texts[6], "  unknown  ");
    EXPECT_EQ(texts[7], "n/a");
    EXPECT_EQ(texts[9], wxDateTime(static_cast<time_t>(1300000300)).Format("%Y-%m-%d %H:%M:%S"));
    EXPECT_EQ(texts[14], wxDateTime(static_cast<time_t>(1300000200)).Format("%Y-%m-%d %H:%M:%S"));
    EXPECT_EQ(texts[20], " ");
    // Only the report server's own pages may open.
    const std::vector<bcLinkLabel*> links = CanvasDialogSupport::widgetsOf<bcLinkLabel>(dialog);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->getLinkInfo().m_link, base + "view.php?k=solo");
    // The foreign address is left out of the link and shown only as its tool tip.
    EXPECT_EQ(links[1]->getLinkInfo().m_link, "");
    EXPECT_EQ(links[1]->getLinkInfo().m_toolTip, "https://elsewhere.example/dup-new");

    // Numbers come both bare and as strings and must be read alike. "stranger" is in no row, so it
    // must be ignored and not added to the store.
    answer(replyWith(R"({"key": "solo", "status": 3, "cc": "5", "ac": 1},
                        {"key": "dup", "status": "0", "cc": 0, "ac": 0},
                        {"key": "stranger", "status": 3, "cc": 9, "ac": 9})"));
    const size_t before = server.requestCount();
    ASSERT_TRUE(clickUpdate());
    ASSERT_TRUE(server.waitForRequests(before + 1));
    ASSERT_TRUE(EventPump::until([this] { return text(dialog->getStatusLine()).empty(); }));
    ASSERT_EQ(server.requestCount(), before + 1);
    const HttpTestServer::Request request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/reports.php?cmd=getstatus");
    EXPECT_EQ(request.header("user-agent"), makeUserAgent().ToStdString());
    std::set<std::string> fields;
    for (const HttpTestServer::Part& part : request.parts)
        fields.insert(part.name + "=" + part.data);
    // Three rows but two keys: "dup" is asked for once.
    EXPECT_EQ(fields, (std::set<std::string>{"keys[0]=dup", "keys[1]=solo"}) ) << "or the other order";

    bcLabel* status = dialog->getCell("solo", "status");
    EXPECT_EQ(text(status), "Fixed!");
    EXPECT_EQ(status->getTextItem(0).m_colour, wxColour(0, 170, 0));
    ASSERT_NE(status->getBcToolTip(), nullptr);
    EXPECT_EQ(status->getBcToolTip()->getText(0), "New status!");
    // The stored count was 2 and the reply says 5, so 3 are new. Attachments went from 0 to 1.
    EXPECT_EQ(cell("solo", "cc"), "5 (3 new)");
    EXPECT_EQ(cell("solo", "ac"), "1 (1 new)");
    // Of the two rows of "dup" the oldest is the keyed one; its stored status was already 0.
    EXPECT_EQ(cell("dup", "status"), "Open");
    // The newer row of the key is left as it was.
    EXPECT_EQ(CanvasDialogSupport::textsOf(dialog)[11], "  unknown  ");
    EXPECT_EQ(stored(), (std::vector<std::string>{"solo|3|5|1", "dup|0|0|0", "dup|0|0|0"}));

    // The same again: nothing is new. Then fewer comments: shown, the stored count kept.
    ASSERT_TRUE(fetch());
    EXPECT_EQ(cell("solo", "status"), "Fixed");
    EXPECT_EQ(cell("solo", "cc"), "5");
    answer(replyWith(R"({"key": "solo", "status": 3, "cc": 4, "ac": 1})"));
    ASSERT_TRUE(fetch());
    // Fewer than the stored 5, so no "new" mark; the 5 stays in the file and later counts are
    // compared with it.
    EXPECT_EQ(cell("solo", "cc"), "4");
    EXPECT_EQ(stored()[0], "solo|3|5|1");
}

TEST_F(ReportListFixture, AnEmptyStoreAsksForNoKeyAndShowsOnlyTheHead)
{
    open();
    // The five headings and the status line, with no row between them.
    EXPECT_EQ(CanvasDialogSupport::textsOf(dialog).size(), 6u);
    ASSERT_TRUE(fetch());
    EXPECT_TRUE(server.requests().back().parts.empty());
    EXPECT_EQ(text(dialog->getStatusLine()), "");
}

TEST_F(ReportListFixture, APlainHttpReportServerIsSentNoKeyWithoutTheTestServerSetting)
{
    add(server.baseUrl() + "/view.php?k=a", 1300000000, "a", 2);
    open();
    // Done after opening, so the setting has to be looked at when the button is clicked.
    getConfigFile(0)->write(ServerAddressPolicy::kAllowHttpTestServerKey, false);
    ASSERT_TRUE(clickUpdate());
    EventPump::forMs(200);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(text(dialog->getStatusLine()), "The server address \"" + wxString(server.baseUrl()) +
                                                 "/reports.php?cmd=getstatus\" is not an https address; it is not used.");
}

TEST_F(ReportListFixture, RepliesItCannotReadOrNoReplyChangeNothingAndClearTheStatusLine)
{
    add(server.baseUrl() + "/view.php?k=a", 1300000000, "a", 2);
    open();
    // In turn: no JSON at all, no "statusdesc", a "statusdesc" that is a list instead of an
    // object, and an empty body. All come with status 200, so they count as answered and fetch()
    // succeeds.
    const char* const replies[] = {
        "<html>Internal error</html>",
        R"({"statuses": [{"key": "a", "status": 3, "cc": 7, "ac": 1}]})",
        R"({"statusdesc": [], "statuses": [{"key": "a", "status": 3, "cc": 7}]})",
        "",
    };
    for (const char* reply : replies)
    {
        SCOPED_TRACE(reply);
        answer(reply);
        ASSERT_TRUE(fetch());
        EXPECT_EQ(cell("a", "status"), "  unknown  ");
        // The stored count of 2 is not shown either: the cell keeps "n/a" until a usable reply
        // comes.
        EXPECT_EQ(cell("a", "cc"), "n/a");
        EXPECT_EQ(stored(), std::vector<std::string>{"a|0|2|0"});
    }
    // A code the reply does not describe shows as itself in the label's own colour.
    answer(replyWith(R"({"key": "a", "status": 9, "cc": "x", "ac": 0})"));
    ASSERT_TRUE(fetch());
    EXPECT_EQ(cell("a", "status"), "9!");
    EXPECT_EQ(dialog->getCell("a", "status")->getTextItem(0).m_colour, wxColour(0, 0, 0));
    EXPECT_EQ(cell("a", "cc"), "0");
    EXPECT_EQ(stored(), std::vector<std::string>{"a|9|2|0"});
}

TEST_F(ReportListFixture, NoAnswerFromTheServerIsSaidOnTheStatusLineAndChangesNothing)
{
    add(server.baseUrl() + "/view.php?k=a", 1300000000, "a", 2);
    open();
    const wxString noAnswer = "No answer from the report server: check the internet connection and try again.";
    // A good reply first, so that the failures below have a shown status and count to leave alone.
    answer(replyWith(R"({"key": "a", "status": 3, "cc": 2, "ac": 0})"));
    ASSERT_TRUE(fetch());
    ASSERT_EQ(cell("a", "status"), "Fixed!");
    // A failing server first, then none at all.
    struct Case
    {
        const char* name;
        int status;
        bool stopped;
    };
    // The stopped server comes last, because nothing can be answered after it.
    const Case cases[] = {{"server error", 500, false}, {"not found", 404, false}, {"server gone", 200, true}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        m_status = item.status;
        if (item.stopped)
            server.stop();
        // The error replies carry a readable body with other values; a dialog that read it despite
        // the status code would change the row.
        answer(replyWith(R"({"key": "a", "status": 0, "cc": 7, "ac": 1})"));
        ASSERT_TRUE(clickUpdate());
        // fetch() cannot be used here, since it waits for an empty status line and these cases
        // leave a message on it.
        ASSERT_TRUE(EventPump::until([this] {
            return !dialog->isFetching() && text(dialog->getStatusLine()) != "Loading, please wait...";
        }));
        EventPump::forMs(50);
        EXPECT_EQ(text(dialog->getStatusLine()), noAnswer);
        EXPECT_EQ(cell("a", "status"), "Fixed!");
        EXPECT_EQ(cell("a", "cc"), "2");
        EXPECT_EQ(stored(), std::vector<std::string>{"a|3|2|0"});
    }
}

TEST_F(ReportListFixture, ASecondClickEndsThePassUnderWayAndItsOwnReplyIsApplied)
{
    add(server.baseUrl() + "/view.php?k=a", 1300000000, "a");
    open();
    // The first answer would come late; the second click does not wait for it.
    answerInTurn({replyWith(R"({"key": "a", "status": 3, "cc": 1, "ac": 0})"),
                  replyWith(R"({"key": "a", "status": 3, "cc": 2, "ac": 0})"),
                  replyWith(R"({"key": "a", "status": 3, "cc": 4, "ac": 0})")},
                 {3000, 0, 0});
    ASSERT_TRUE(clickUpdate());
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(text(dialog->getStatusLine()), "Loading, please wait...");
    ASSERT_TRUE(clickUpdate());
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(EventPump::until([this] { return text(dialog->getStatusLine()).empty(); }));
    // The stored count is still 0, hence "2 (2 new)". Had the first reply with its count of 1 been
    // applied, this would read "2 (1 new)".
    EXPECT_EQ(cell("a", "cc"), "2 (2 new)");
    // Two passes that each end before the next click: each reply in turn.
    ASSERT_TRUE(fetch());
    EXPECT_EQ(cell("a", "cc"), "4 (2 new)");
    EventPump::forMs(300);
    EXPECT_EQ(cell("a", "cc"), "4 (2 new)") << "the ended pass delivers nothing";
    EXPECT_EQ(stored(), std::vector<std::string>{"a|3|4|0"});
}

TEST_F(ReportListFixture, ADialogClosedDuringAFetchEndsItAndHearsNothing)
{
    add(server.baseUrl() + "/view.php?k=a", 1300000000, "a");
    open();
    // The reply is due after 2000 ms; the deletion has to be over within 1500 ms, so it cannot
    // have waited for it.
    answerInTurn({replyWith(R"({"key": "a", "status": 3, "cc": 1, "ac": 0})")}, {2000});
    ASSERT_TRUE(clickUpdate());
    ASSERT_TRUE(server.waitForRequests(1));
    const auto started = std::chrono::steady_clock::now();
    delete dialog.get();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    // Gives anything still queued the chance to run; the stored row must stay at its initial
    // values.
    EventPump::forMs(300);
    EXPECT_EQ(stored(), std::vector<std::string>{"a|0|0|0"});
}

TEST_F(ReportListFixture, ALinkOpensOnlyAPageOfTheReportServer)
{
    std::vector<wxString> opened;
    // The hook takes the addresses the launcher is asked to open. It refers to a local vector, so
    // it is removed again below before the vector goes out of scope.
    BrowserLauncher::setHook([&opened](const wxString& url) {
        opened.push_back(url);
        return true;
    });
    add(server.baseUrl() + "/view.php?k=ours", 1300000200, "ours");
    add("https://elsewhere.example/view.php?k=theirs", 1300000100, "theirs");
    open();
    // Both links are clicked, but only the one on the report server may reach the hook.
    for (bcLinkLabel* link : CanvasDialogSupport::widgetsOf<bcLinkLabel>(dialog))
    {
        const wxRect place = link->getRect();
        ASSERT_TRUE(CanvasProbes::clickAt(dialog, wxPoint(place.x + 5, place.y + place.height / 2)));
    }
    BrowserLauncher::setHook(BrowserLauncher::Hook());
    EXPECT_EQ(opened, std::vector<wxString>{server.baseUrl() + "/view.php?k=ours"});
}
