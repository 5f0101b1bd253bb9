/*
 * Throws exceptions out of menu handlers on the application's main window and checks the modal
 * dialog that reports them: its text, its buttons and what follows a press. Sending the event does
 * not return until that dialog is closed, so a timer started just beforehand ticks while the
 * dialog is up, records what it shows and presses the wanted button. The main window is the
 * running application's own and outlives each test, so whatever a test binds to it has to be
 * unbound again.
 */
#include "application/startup/MyApp.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"

#include "AppTestSupport.h"

#include "foundation/common/QuorExceptionBase.h"
#include "application/mainwindow/MainFrame.h"
#include "tools/reports/ErrorReportDialog.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"

#include "support/CanvasDialogSupport.h"
#include "support/LogCapture.h"
#include "support/ReportDialogHook.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace
{
// The angle brackets in the message let the whole-text comparisons show that such characters reach
// the dialog, the clipboard and the report unchanged.
class PortGone : public QuorExceptionBase
{
public:
    PortGone() : QuorExceptionBase(-3) {}
    wxString getMessage() const override { return "The port <COM2> is gone."; }
    wxString getErrorName() const override { return "PORT_GONE"; }
};

// A menu handler bound as a method: it throws whatever it is given.
class Thrower : public wxEvtHandler
{
public:
    // Set before the event is sent: calling an empty function would itself throw, and the dialog
    // would then report that instead.
    std::function<void()> toThrow;
    int calls = 0;
    void OnMenu(wxCommandEvent&)
    {
        // Counted before the throw, so calls that end in an exception count too.
        ++calls;
        toThrow();
    }
};

// What the exception dialog showed, and the button pressed in it.
struct SeenDialog
{
    wxString title;
    wxString message;
    std::vector<wxString> buttons;
    bool modal = false;
};

// Watches for the exception dialog while it runs modal and presses the button with the label.
class DialogPresser : public wxTimer
{
public:
    // The timer repeats every 20 ms, so ticks that come before the dialog is up do no harm.
    explicit DialogPresser(const wxString& label) : m_label(label) { Start(20); }

    SeenDialog seen;
    bool pressed = false;

    void Notify() override
    {
        auto* dialog = dynamic_cast<bcMessageDialog*>(AppTestSupport::topLevelWithTitle("QuorTune message"));
        if (!dialog || pressed)
            return;
        seen.title = dialog->GetTitle();
        seen.modal = dialog->IsModal();
        const std::vector<wxString> texts = CanvasDialogSupport::textsOf(dialog);
        // The first text is taken as the message; with no texts the message stays empty.
        if (!texts.empty())
            seen.message = texts.front();
        bcButton* target = nullptr;
        for (bcButton* button : CanvasDialogSupport::buttonsOf(dialog))
        {
            seen.buttons.push_back(button->getLabel());
            if (button->getLabel() == m_label)
                target = button;
        }
        if (!target)
            return;
        // Done before the press, because the press may run handlers with an event loop of their
        // own, where a further tick would find the timer still active.
        pressed = true;
        Stop();
        CanvasDialogSupport::press(target);
    }

private:
    // Has to equal a button's label exactly; without a match nothing is pressed and the next tick
    // looks again.
    wxString m_label;
};

class MyAppExceptionGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = wxGetApp().getMainFrame();
        ASSERT_NE(frame, nullptr);
        frame->Bind(wxEVT_MENU, &Thrower::OnMenu, &thrower, kMenuId);
        // A menu command must not fall into the lock of an earlier key.
        AppTestSupport::pump(MyApp::kKeyLockMs + 100);
    }
    // The thrower ends with the fixture while the frame lives on. Unbind finds the binding only by
    // the same event type, method, object and id.
    void TearDown() override { frame->Unbind(wxEVT_MENU, &Thrower::OnMenu, &thrower, kMenuId); }

    // Throws from a menu handler and presses the button in the dialog that follows.
    SeenDialog throwAndPress(std::function<void()> toThrow, const wxString& button)
    {
        thrower.toThrow = std::move(toThrow);
        // Has to exist before ProcessEvent, which comes back only after the dialog has been
        // answered.
        DialogPresser presser(button);
        wxCommandEvent command(wxEVT_MENU, kMenuId);
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(presser.pressed) << "no exception dialog";
        return presser.seen;
    }

    // The lambda test uses the next id, 4713, so that the thrower bound here does not answer its
    // event.
    static constexpr int kMenuId = 4712;
    MainFrame* frame = nullptr;
    Thrower thrower;
};
}

TEST_F(MyAppExceptionGuardTest, AnEscapedExceptionOpensTheDialogAndIgnoreCarriesOn)
{
    const SeenDialog seen = throwAndPress([] { throw PortGone(); }, "Ignore");
    EXPECT_EQ(seen.title, "QuorTune message");
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.buttons, (std::vector<wxString>{"Abort", "Ignore", "Copy to clipboard", "Send report"}));
    EXPECT_EQ(seen.message, "Exception caught.\n\nThe port <COM2> is gone.");

    // The program goes on: the main window is there and handles the next command.
    EXPECT_EQ(wxGetApp().getMainFrame(), frame);
    EXPECT_TRUE(frame->IsShown());
    thrower.toThrow = [] {};
    wxCommandEvent again(wxEVT_MENU, kMenuId);
    again.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(again));
    // One call that threw and one that returned quietly make 2.
    EXPECT_EQ(thrower.calls, 2);
}

TEST_F(MyAppExceptionGuardTest, EachKindOfExceptionHasItsText)
{
    // The expected texts ask this object for its message, so they do not depend on how the library
    // words it.
    const wxSQLite3Exception plain(1, "no such table: gauges");
    const wxSQLite3ExceptionEx detailed(plain, "/home/u/config/GaugesSettings.db", "SELECT * FROM gauges");
    struct Case
    {
        std::function<void()> toThrow;
        wxString text;
    };
    // The plain SQLite exception knows no database or query, so both labels stay with nothing
    // after them. The last two share one text: the "x" of the runtime_error is not shown.
    const Case cases[] = {
        {[&] { throw detailed; },
         "SQLite exception caught.\n\nError message: " + plain.GetMessage() +
             "\nDatabase: /home/u/config/GaugesSettings.db\nQuery: SELECT * FROM gauges"},
        {[&] { throw plain; }, "SQLite exception caught.\n\nError message: " + plain.GetMessage() + "\nDatabase: \nQuery: "},
        {[] { throw std::runtime_error("x"); }, "Unhandled unknown exception caught."},
        {[] { throw 42; }, "Unhandled unknown exception caught."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(throwAndPress(c.toThrow, "Ignore").message, c.text);
}

TEST_F(MyAppExceptionGuardTest, HandlersBoundAsLambdasAreGuardedToo)
{
    bool reached = false;
    // Kept in a named variable because Unbind needs the same functor object that was bound.
    auto handler = [&](wxCommandEvent&) {
        reached = true;
        throw PortGone();
    };
    frame->Bind(wxEVT_MENU, handler, kMenuId + 1);
    DialogPresser presser("Ignore");
    wxCommandEvent command(wxEVT_MENU, kMenuId + 1);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    frame->Unbind(wxEVT_MENU, handler, kMenuId + 1);
    // Tells a handler that never ran from an exception that brought no dialog.
    EXPECT_TRUE(reached);
    EXPECT_TRUE(presser.pressed);
    EXPECT_EQ(presser.seen.message, "Exception caught.\n\nThe port <COM2> is gone.");
}

TEST_F(MyAppExceptionGuardTest, CopyToClipboardPutsTheTextThere)
{
    throwAndPress([] { throw PortGone(); }, "Copy to clipboard");
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    // Not fatal, so the clipboard is closed again even when it holds no text.
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), "Exception caught.\n\nThe port <COM2> is gone.");
}

// The error report the main window opens, answered with Cancel; what it was opened with.
class ReportSeen : public ReportDialogHook
{
public:
    // The guard's own box runs, to be pressed.
    ReportSeen() : ReportDialogHook(wxID_NONE) {}
    // Both stay empty when no report opens, which fails the comparisons in the test.
    wxString title;
    wxString message;

protected:
    void look(ErrorReportDialog& report) override
    {
        title = report.GetTitle();
        message = report.getMessageText()->GetValue();
    }
};

TEST_F(MyAppExceptionGuardTest, SendReportAsksTheMainWindowForAnErrorReport)
{
    // Created before the throw because the report opens and is answered while throwAndPress is
    // still running.
    ReportSeen report;
    throwAndPress([] { throw PortGone(); }, "Send report");
    EXPECT_EQ(report.title, "Error reporting");
    EXPECT_EQ(report.message, "Exception caught.\n\nThe port <COM2> is gone.");
}
