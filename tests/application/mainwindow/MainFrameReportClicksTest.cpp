#include "application/mainwindow/MainFrame.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcRadioButton.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcPageParentPanel.h"
#include "foundation/common/QuorContextHelper.h"
#include "tools/reports/ErrorReportDialog.h"
#include "tools/reports/ErrorReportListDialog.h"
#include "tools/reports/ErrorReportManagerIF.h"
#include "tools/reports/ErrorReportServer.h"

#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/PlainMainFrameTest.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/WindowLookup.h"
#include "support/HttpTestServerSetting.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The pointer clicks the middle of the drawn widget while the dialog's own loop runs on.
bool clickOn(BitmapCanvasWidgetBase* widget)
{
    if (widget == nullptr || widget->getParentWindow() == nullptr)
        return false;
    const wxRect rect = widget->getRect();
    const wxPoint at = widget->getParentWindow()->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
    std::atomic<bool> done{false};
    bool clicked = false;
    // Away first: a synced move to where the pointer already is waits for a motion.
    std::thread pointer([&] {
        clicked = xdotool("mousemove 1 1") &&
                  xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)) &&
                  xdotool("click 1");
        done = true;
    });
    EventPump::until([&] { return done.load(); }, 10000);
    pointer.join();
    EventPump::forMs(150);
    return clicked;
}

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
    server.route("/bugreport.php",
                 HttpTestServer::text(200, R"({"retcode":"ok","link":")" + server.baseUrl() + R"(/r/1","key":"k1"})"));
    const struct
    {
        const char* row;
        const char* status;
    } kinds[] = {{"Error reporting", "0"}, {"Quor Sharing Center", "12"}};
    size_t sent = 0;
    for (const auto& kind : kinds)
    {
        const int item = WindowLookup::menuItem(frame, "Help", kind.row);
        ASSERT_NE(item, wxNOT_FOUND) << kind.row;
        ReportAnswers answers;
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
        // The start-up search may put up its progress window as the dialog opens; the clicks
        // start once that window's yield is over, as a user's do.
        DialogTestSupport::WhenModal<ErrorReportDialog> drive([&](ErrorReportDialog* dialog) {
            seen.onScreen = EventPump::until([dialog] { return dialog->IsShownOnScreen(); }, 5000);
            EventPump::forMs(200);
            seen.nextClicked = clickOn(dialog->getNextButton());
            seen.pageAfterNext = dialog->getCurrentPage();
            dialog->getMessageText()->ChangeValue("Idle hunts after a warm start");
            seen.sendClicked = clickOn(buttonLabelled(dialog->getPage(1), "Create and Send"));
            seen.answered = EventPump::until([&] { return !answers.boxes.empty() && !dialog->isSending(); }, 15000);
            seen.package = dialog->getPackagePath();
            seen.closeClicked = clickOn(buttonLabelled(dialog->getNextButton()->getParent(), "Close"));
        });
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
        ASSERT_EQ(server.requestCount(), sent) << kind.row;
        const HttpTestServer::Request request = server.requests().back();
        EXPECT_EQ(request.target, "/bugreport.php");
        std::string status;
        std::string file;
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
        EXPECT_EQ(file, TempDir::readText(seen.package)) << kind.row;
        EXPECT_EQ(file.compare(0, 2, "PK"), 0) << kind.row;
    }
    auto* store = dynamic_cast<ErrorReportManagerIF*>(QuorContextHelper::getObject("ErrorReportManagerIF"));
    ASSERT_NE(store, nullptr);
    wxVariantHashArray rows;
    EXPECT_EQ(store->GetReportList(rows, "time", true), 2u);
}

namespace
{
// A loopback port bound and not listening, held as long as the object: a connection to it is
// refused at once, and no other program can take the port meanwhile (one merely closed again
// could be the next listener's, whose silence would leave a send waiting).
class DeadLoopbackPort
{
public:
    DeadLoopbackPort() : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~DeadLoopbackPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DeadLoopbackPort(const DeadLoopbackPort&) = delete;
    DeadLoopbackPort& operator=(const DeadLoopbackPort&) = delete;
    int port() const { return m_port; }

private:
    int m_fd;
    int m_port = 0;
};

// Every drawn label, check box and radio button of the page narrower than its text needs, or
// whose text could not be measured (no font, nothing drawn).
std::vector<wxString> cutTexts(BitmapCanvasParentBase* canvas)
{
    std::vector<wxString> cut;
    const auto check = [&cut](const wxString& text, int needed, const wxRect& drawn, wxWindow* wrapper) {
        const int shown = std::min(drawn.GetWidth(), wrapper ? wrapper->GetSize().GetWidth() : drawn.GetWidth());
        if (needed <= 0 || shown < needed)
            cut.push_back(text + wxString::Format(" (%d of %d px)", shown, needed));
    };
    for (bcRadioButton* radio : CanvasDialogSupport::widgetsOf<bcRadioButton>(canvas))
        check(radio->getLabel(), radio->getBestSize().GetWidth(), radio->getRect(), radio->getWrapper());
    for (bcCheckBox* box : CanvasDialogSupport::widgetsOf<bcCheckBox>(canvas))
        check(box->getLabel(), box->getBestSize().GetWidth(), box->getRect(), box->getWrapper());
    for (bcLabel* label : CanvasDialogSupport::widgetsOf<bcLabel>(canvas))
        if (!label->getText(0).Strip(wxString::both).empty())
            check(label->getText(0), label->getTextRect(-1).GetWidth(), label->getRect(), label->getWrapper());
    return cut;
}

// The program's own tree, fonts and all, so that the drawn texts are measured as shown.
class MainFrameReportNoServerTest : public PlainMainFrameTest
{
protected:
    ShippedProgramTree shipped;

    void SetUp() override
    {
        port = deadPort.port();
        ASSERT_GT(port, 0);
        openWindow("\n[gps]\nenabled=0\n[webservice]\nreportserver=http://127.0.0.1:" + std::to_string(port) + "/\n" +
                   kAllowHttpTestServerLine);
    }
    DeadLoopbackPort deadPort;
    int port = 0;
};
}

// With nothing listening at the report server, a report sent from Help > Error reporting
// says that no server answered, names it, says what to do and that the package is kept; its
// labels are whole and its text boxes labelled.
TEST_F(MainFrameReportNoServerTest, ASendThatNoServerAnswersSaysSoAndKeepsThePackage)
{
    const int item = WindowLookup::menuItem(frame, "Help", "Error reporting");
    ASSERT_NE(item, wxNOT_FOUND);
    ReportAnswers answers;
    struct
    {
        std::vector<wxString> cut;
        wxSize size;
        bool shown = false;
        bool secondPage = false;
        bool answered = false;
        wxString status;
        wxString package;
        wxString usernameLabel;
        wxString wikiLabel;
    } seen;
    // The start-up device search may put up its progress window as the dialog opens; an action
    // started inside that window's yield pumps nothing, and Next's click would wait it out.
    DialogTestSupport::WhenModal<ErrorReportDialog> drive([&](ErrorReportDialog* dialog) {
        DialogTestSupport::ModalGuard guard(*dialog, 60000, wxID_ABORT);
        // A busy machine can take seconds to show and turn the page: each step is waited for.
        seen.shown = EventPump::until([dialog] { return dialog->IsShownOnScreen(); }, 10000);
        EventPump::forMs(100);
        seen.cut = cutTexts(dialog->getPage(0));
        CanvasDialogSupport::press(dialog->getNextButton());
        seen.secondPage = EventPump::until([dialog] { return dialog->getCurrentPage() == 1; }, 10000);
        EventPump::forMs(100);
        for (const wxString& text : cutTexts(dialog->getPage(1)))
            seen.cut.push_back(text);
        seen.size = dialog->GetSize();
        // Each text box of the row grid has a shown label in the cell before it.
        wxWindow* before = nullptr;
        for (wxSizerItem* cell : dialog->getUsernameText()->GetContainingSizer()->GetChildren())
        {
            wxWindow* window = cell->GetWindow();
            for (wxTextCtrl* text : {dialog->getUsernameText(), dialog->getWikiUrlText()})
                if (window == text && before)
                    for (bcLabel* label : CanvasDialogSupport::widgetsOf<bcLabel>(dialog->getPage(1)))
                        if (label->getWrapper() == before && before->GetSize().GetWidth() > 8 && before->IsShown())
                            (text == dialog->getUsernameText() ? seen.usernameLabel : seen.wikiLabel) =
                                label->getText(0);
            before = window;
        }
        dialog->getMessageText()->ChangeValue("Idle hunts after a warm start");
        CanvasDialogSupport::pressLabelled(dialog->getPage(1), "Create and Send");
        seen.answered = EventPump::until([&] { return !answers.boxes.empty() && !dialog->isSending(); }, 20000);
        seen.status = dialog->getStatusLabel()->getText(0);
        // The status line shows the outcome whole.
        EventPump::forMs(100);
        for (const wxString& text : cutTexts(dialog->getNextButton()->getParent()))
            seen.cut.push_back(text);
        seen.package = dialog->getPackagePath();
        if (dialog->IsModal())
            dialog->EndModal(4);
    });
    wxCommandEvent event(wxEVT_MENU, item);
    frame->ProcessWindowEvent(event);

    wxString cut;
    for (const wxString& text : seen.cut)
        cut += "\"" + text + "\" ";
    EXPECT_TRUE(seen.cut.empty()) << cut;
    EXPECT_LE(seen.size.GetWidth(), 1280);
    EXPECT_LE(seen.size.GetHeight(), 800);
    EXPECT_EQ(seen.usernameLabel, "Username (optional):");
    EXPECT_TRUE(seen.wikiLabel.StartsWith("QUOR wiki members page URL")) << seen.wikiLabel;
    ASSERT_TRUE(seen.shown);
    ASSERT_TRUE(seen.secondPage);
    ASSERT_TRUE(seen.answered) << seen.status;
    ASSERT_EQ(answers.boxes.size(), 1u);
    const wxString server = "http://127.0.0.1:" + wxString::Format("%d", port) + "/bugreport.php";
    const wxString& box = answers.boxes[0];
    EXPECT_TRUE(box.StartsWith("No report server answered at " + server)) << box;
    EXPECT_TRUE(box.Contains("Check the network connection")) << box;
    EXPECT_TRUE(box.Contains("report server setting")) << box;
    EXPECT_TRUE(box.Contains("try again later")) << box;
    EXPECT_FALSE(box.Contains("Unknown error")) << box;
    EXPECT_EQ(seen.status, "No report server answered at " + server);
    // Nothing was recorded, and the package is kept where the previous-report page lists it.
    ASSERT_TRUE(wxFileName::FileExists(seen.package)) << seen.package;
    EXPECT_TRUE(seen.package.StartsWith(errorReportDir())) << seen.package;
    EXPECT_TRUE(box.Contains(wxFileName(seen.package).GetFullName())) << box;
    EXPECT_EQ(answers.listsOpened, 0);
    auto* store = dynamic_cast<ErrorReportManagerIF*>(QuorContextHelper::getObject("ErrorReportManagerIF"));
    ASSERT_NE(store, nullptr);
    wxVariantHashArray rows;
    EXPECT_EQ(store->GetReportList(rows, "time", true), 0u);
}
