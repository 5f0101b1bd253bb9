/*
 * Clicks through the error report dialog of a plain main window with the real pointer and checks
 * what reaches a local HTTP server. For both Help rows the test sends the menu event, whose
 * handling stays in the dialog's modal loop; a WhenModal callback drives the dialog from inside
 * that loop, while a modal hook answers the boxes that follow before they show. What was seen goes
 * into locals that outlive the dialog and is checked once the loop has ended. The server and the
 * report store serve both rounds, so their counts add up.
 */
#include "mainwindow/MainFrame.h"

#include "bitmapcanvas/bcButton.h"
#include "bitmapcanvas/bcMessageDialog.h"
#include "bitmapcanvas/bcPageParentPanel.h"
#include "common/QuorContextHelper.h"
#include "reports/ErrorReportDialog.h"
#include "reports/ErrorReportListDialog.h"
#include "reports/ErrorReportManagerIF.h"
#include "reports/ErrorReportServer.h"

#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/PlainMainFrameTest.h"
#include "support/TempDir.h"
#include "support/WindowLookup.h"
#include "support/HttpTestServerSetting.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Waits for the command to end and takes exit status 0 as success, so a missing xdotool or display
// gives false instead of stopping the test.
bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The pointer clicks the middle of the drawn widget while the dialog's own loop runs on.
bool clickOn(BitmapCanvasWidgetBase* widget)
{
    // A button that was not found arrives here as null and turns into a failed click, which the
    // test reports through its flags.
    if (widget == nullptr || widget->getParentWindow() == nullptr)
        return false;
    const wxRect rect = widget->getRect();
    // The widget is drawn on its parent's canvas, so its rectangle is in the parent's client
    // coordinates: at (10, 20) with size 80 x 24 the middle is (50, 32), which is then turned into
    // screen coordinates.
    const wxPoint at = widget->getParentWindow()->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
    // Atomic because the pointer thread sets it while this thread polls it. The plain bool clicked
    // needs no such care, as it is read after the join.
    std::atomic<bool> done{false};
    bool clicked = false;
    // Away first: a synced move to where the pointer already is waits for a motion.
    std::thread pointer([&] {
        clicked = xdotool("mousemove 1 1") &&
                  xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)) &&
                  xdotool("click 1");
        done = true;
    });
    // xdotool has to run beside the event loop: the window can only take the motion and the click
    // while events are pumped here.
    EventPump::until([&] { return done.load(); }, 10000);
    pointer.join();
    // The click may still be queued when xdotool returns; this gives the button's handler time to
    // run before the caller looks at the result.
    EventPump::forMs(150);
    return clicked;
}

// Compares the whole label and returns the first match, or null, which clickOn accepts.
bcButton* buttonLabelled(BitmapCanvasParentBase* canvas, const wxString& label)
{
    for (bcButton* button : CanvasDialogSupport::buttonsOf(canvas))
        if (button->getLabel() == label)
            return button;
    return nullptr;
}

// Answers the boxes the report dialog shows with "Show previously sent reports" and closes
// the list that opens from there; keeps what each said.
class ReportAnswers : public wxModalDialogHook
{
public:
    ReportAnswers() { Register(); }
    ~ReportAnswers() override { Unregister(); }
    std::vector<wxString> boxes;
    int listsOpened = 0;

protected:
    // Runs before a dialog is shown. Any value other than wxID_NONE becomes the result of
    // ShowModal and the dialog never appears, so a dialog of an unforeseen kind is cancelled and
    // cannot block the run.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
        {
            boxes.push_back(box->getMessage());
            return 42;
        }
        if (dynamic_cast<ErrorReportListDialog*>(dialog))
        {
            ++listsOpened;
            return wxID_CANCEL;
        }
        // The report dialog itself is shown and clicked.
        return dynamic_cast<ErrorReportDialog*>(dialog) ? wxID_NONE : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class MainFrameReportClicksTest : public PlainMainFrameTest
{
protected:
    void SetUp() override
    {
        openWindow("\n[gps]\nenabled=0\n[webservice]\nreportserver=" + server.baseUrl() + "/\n" + kAllowHttpTestServerLine);
    }
    HttpTestServer server;
};
}

// The Help rows open the report dialog, whose Next, Create and Send and Close buttons are
// clicked with the pointer: the package goes out as one form post, the accepted report is
// recorded, the success box leads to the list, and Close ends the dialog.
TEST_F(MainFrameReportClicksTest, ThePointerCreatesSendsAndClosesAReportOfEachKind)
{
    // The reply is JSON whose link is put together from the server's own address, as that is known
    // only at run time.
    server.route("/bugreport.php",
                 HttpTestServer::text(200, R"({"retcode":"ok","link":")" + server.baseUrl() + R"(/r/1","key":"k1"})"));
    const struct
    {
        const char* row;
        const char* status;
    } kinds[] = {{"Error reporting", "0"}, {"Quor Sharing Center", "12"}};
    // The server counts requests over both rounds, so 1 is expected after the first kind and 2
    // after the second.
    size_t sent = 0;
    for (const auto& kind : kinds)
    {
        const int item = WindowLookup::menuItem(frame, "Help", kind.row);
        ASSERT_NE(item, wxNOT_FOUND) << kind.row;
        // A new hook for each kind starts with no boxes and no lists, so the counts below belong
        // to one round.
        ReportAnswers answers;
        // Starting values all stand for "did not happen". If the dialog never opens, the callback
        // never runs and the checks below fail on them.
        struct
        {
            bool onScreen = false;
            bool nextClicked = false;
            int pageAfterNext = -1;
            bool sendClicked = false;
            bool answered = false;
            bool closeClicked = false;
            wxString package;
        } seen;
        bool forced = false;
        // Has to be in place before the menu event is sent, because that call does not come back
        // until the dialog has ended.
        DialogTestSupport::WhenModal<ErrorReportDialog> drive([&](ErrorReportDialog* dialog) {
            seen.onScreen = EventPump::until([dialog] { return dialog->IsShownOnScreen(); }, 5000);
            EventPump::forMs(200);
            seen.nextClicked = clickOn(dialog->getNextButton());
            seen.pageAfterNext = dialog->getCurrentPage();
            dialog->getMessageText()->ChangeValue("Idle hunts after a warm start");
            seen.sendClicked = clickOn(buttonLabelled(dialog->getPage(1), "Create and Send"));
            // Waits for both the box and the end of the sending, since the package path is read
            // and Close is clicked right after.
            seen.answered = EventPump::until([&] { return !answers.boxes.empty() && !dialog->isSending(); }, 15000);
            seen.package = dialog->getPackagePath();
            seen.closeClicked = clickOn(buttonLabelled(dialog->getNextButton()->getParent(), "Close"));
        });
        // Ends a dialog that Close did not end, so the test fails instead of hanging. The timer
        // repeats: if a tick finds the dialog still packing or sending, it is left alone until a
        // later tick.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&forced](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<ErrorReportDialog*>(w))
                    if (dialog->IsModal() && !dialog->isPacking() && !dialog->isSending())
                    {
                        forced = true;
                        dialog->EndModal(wxID_ABORT);
                    }
        });
        guard.Start(45000);
        wxCommandEvent event(wxEVT_MENU, item);
        frame->ProcessWindowEvent(event);
        guard.Stop();

        EXPECT_EQ(frame->getLastCommandHandler(), "OnErrorReports");
        EXPECT_TRUE(seen.onScreen) << kind.row;
        EXPECT_TRUE(seen.nextClicked) << kind.row;
        EXPECT_EQ(seen.pageAfterNext, 1) << kind.row;
        EXPECT_TRUE(seen.sendClicked) << kind.row;
        EXPECT_TRUE(seen.answered) << kind.row;
        EXPECT_TRUE(seen.closeClicked) << kind.row;
        EXPECT_FALSE(forced) << kind.row << ": Close did not end the dialog";
        ASSERT_EQ(answers.boxes.size(), 1u) << kind.row;
        EXPECT_EQ(answers.boxes[0], "The report is successfully uploaded.\nFollow the state of the report:");
        EXPECT_EQ(answers.listsOpened, 1) << kind.row;

        // One form post per send, carrying the package left in the report directory.
        ++sent;
        // Stops the test here if the count is off, as back() on an empty list of requests is
        // undefined.
        ASSERT_EQ(server.requestCount(), sent) << kind.row;
        const HttpTestServer::Request request = server.requests().back();
        EXPECT_EQ(request.target, "/bugreport.php");
        std::string status;
        std::string file;
        // A part that is missing leaves its string empty, and the comparisons below then fail.
        for (const auto& part : request.parts)
        {
            if (part.name == "status")
                status = part.data;
            if (part.name == "uploadedfile" && part.isFile)
                file = part.data;
        }
        EXPECT_EQ(status, kind.status) << kind.row;
        EXPECT_TRUE(seen.package.StartsWith(errorReportDir())) << seen.package;
        ASSERT_TRUE(wxFileName::FileExists(seen.package)) << seen.package;
        // Compares the whole upload with the file on disk, byte for byte. The next check adds that
        // it starts with the two letters that open a ZIP archive.
        EXPECT_EQ(file, TempDir::readText(seen.package)) << kind.row;
        EXPECT_EQ(file.compare(0, 2, "PK"), 0) << kind.row;
    }
    auto* store = dynamic_cast<ErrorReportManagerIF*>(QuorContextHelper::getObject("ErrorReportManagerIF"));
    ASSERT_NE(store, nullptr);
    wxVariantHashArray rows;
    // One recorded report for each of the two rounds.
    EXPECT_EQ(store->GetReportList(rows, "time", true), 2u);
}
