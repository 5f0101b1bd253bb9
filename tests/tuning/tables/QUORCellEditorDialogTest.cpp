/*
 * Exercises the dialog that takes one number for a cell: which texts it accepts, how it parses and
 * formats them, where it places itself and how it is left. The plain fixture makes dialogs without
 * showing them and presses OK by sending the button's event. The derived fixture shows a dialog
 * non-modally, gives its window the X focus and sends real keys, so that the typing filter takes
 * part. Tests destroy their dialogs and then pump events, since wxWidgets puts off deleting a
 * top-level window until the event loop runs.
 */
#include "tuning/tables/QUORCellEditorDialog.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <chrono>
#include <string>

namespace
{
// Gives the tests the text field and a way to press OK without a mouse.
class ProbedCellDialog : public QUORCellEditorDialog
{
public:
    using QUORCellEditorDialog::QUORCellEditorDialog;
    wxTextCtrl* field() const { return m_textCtrl; }
    void pressOk()
    {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(m_okButton);
        // Handled at once instead of queued, so the outcome can be read as soon as pressOk()
        // returns.
        m_okButton->GetEventHandler()->ProcessEvent(click);
    }
};

class CellEditorDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "cell dialog parent", wxPoint(100, 100), wxSize(400, 300));
        m_frame->Show();
        EventPump::forMs(50);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(10);
    }
    ProbedCellDialog* make(float min, float max, const wxString& format, const wxString& initial,
                           const wxRect& cell = wxRect(150, 150, 40, 20))
    {
        // The value is always 1; the field shows it in the given format when the initial text is
        // empty.
        return new ProbedCellDialog(m_frame, 1.0f, min, max, cell, wxNullFont, *wxBLACK, format, initial);
    }

    // The box a text the numeric filter refuses would bring up is answered at once.
    ModalRecorder m_modals;
    wxFrame* m_frame = nullptr;
};
} // namespace

TEST_F(CellEditorDialogTest, AcceptsOnlyAWholeNumberWithinTheInclusiveLimits)
{
    // A text counts only if the whole of it is a decimal number: a leading space, a trailing
    // letter, a hex prefix or an overflowing exponent is refused, while a sign, an exponent and a
    // bare point at either end are fine. Refused texts leave the entered value at 0.
    const struct
    {
        const char* text;
        bool accepted;
        float value;
    } cases[] = {
        {"200", true, 200.0f},  {"0", true, 0.0f},      {"200.01", false, 0},  {"-0.5", false, 0},
        {"1,5", false, 0},      {"", false, 0},         {"1.5x", false, 0},    {" 5", false, 0},
        {"9e999", false, 0},    {"1e2", true, 100.0f},  {"+7", true, 7.0f},    {".5", true, 0.5f},
        {"e", false, 0},        {"5.", true, 5.0f},     {"1-2", false, 0},     {"0x10", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ProbedCellDialog* dialog = make(0.0f, 200.0f, "%.1f", wxString());
        // Sets the text without sending a text event or typing a key, so even texts with letters
        // reach the check made on OK.
        dialog->field()->ChangeValue(c.text);
        dialog->pressOk();
        EXPECT_EQ(dialog->isValueAccepted(), c.accepted);
        EXPECT_FLOAT_EQ(dialog->getEnteredValue(), c.value);
        dialog->Destroy();
    }
    EventPump::forMs(10);
}

TEST_F(CellEditorDialogTest, ParsesInTheCLocaleWhateverTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because the next setlocale() call may overwrite the string this one returned.
    const std::string saved = previous != nullptr ? previous : "C";
    // A comma locale, where one is installed, must not make "1,5" a number nor break "1.5".
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    double value = 0;
    // Where the comma locale is missing, setlocale() changes nothing and the same results are
    // expected.
    EXPECT_TRUE(QUORCellEditorDialog::parseValue("1.5", &value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_FALSE(QUORCellEditorDialog::parseValue("1,5", &value));
    EXPECT_EQ(QUORCellEditorDialog::formatNumber("%.2f", 1.5), "1.50");
    // The locale belongs to the whole process, so later tests need it back. The checks above are
    // EXPECTs, so a failed one still gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(CellEditorDialogTest, TitleShowsTheLimitsAndTheFieldTheValueOrTheGivenText)
{
    ProbedCellDialog* factor = make(-1000.0f, 1000.0f, "%.2f", wxString());
    EXPECT_EQ(factor->GetTitle(), "-1000.00 and 1000.00");
    EXPECT_EQ(factor->field()->GetValue(), "1.00");
    // A given text is shown as it is, neither formatted nor checked: 7 lies below the minimum of
    // 500.
    ProbedCellDialog* axis = make(500.0f, 1500.0f, "%.0f", "7");
    EXPECT_EQ(axis->GetTitle(), "500 and 1500");
    EXPECT_EQ(axis->field()->GetValue(), "7");
    factor->Destroy();
    axis->Destroy();
    EventPump::forMs(10);
}

TEST_F(CellEditorDialogTest, PlacementIsUnderTheCellAndHeldInsideTheParent)
{
    const wxRect parent(100, 100, 400, 300);
    const wxSize size(200, 60);
    // Unclamped, x is the cell's centre less half the dialog and y is the cell's bottom: 250 + 20
    // - 100 = 170 and 150 + 20 = 170. For the cell at 460, x would be 380 and the right end 580,
    // past 499, so x becomes 499 - 200 = 299.
    const struct
    {
        wxRect cell;
        wxPoint expected;
    } cases[] = {
        {{250, 150, 40, 20}, {170, 170}},  // centred under the cell
        {{460, 150, 40, 20}, {299, 170}},  // right edge: pulled back to px + pw - 1 - w
        {{250, 380, 40, 20}, {170, 339}},  // bottom edge: pulled up to py + ph - 1 - h
        {{100, 150, 40, 20}, {100, 170}},  // left of the parent: its left edge
        {{250, 40, 40, 20}, {170, 100}},   // above the parent: its top edge
        {{397, 150, 2, 20}, {298, 170}},   // just fits: x0 + w < px + pw - 1
    };
    for (const auto& c : cases)
    {
        // Packs the cell's position into one number: 250150 is the cell at 250, 150.
        SCOPED_TRACE(c.cell.x * 1000 + c.cell.y);
        EXPECT_EQ(QUORCellEditorDialog::placement(c.cell, parent, size), c.expected);
    }

    // A real one at the parent's bottom right corner stays inside it.
    const wxRect frame = m_frame->GetScreenRect();
    // The cell reaches over the corner both ways, so the right and the bottom clamp both have to
    // act.
    ProbedCellDialog* dialog = make(0, 200, "%.1f", wxString(), wxRect(frame.GetRight() - 20, frame.GetBottom() - 10, 40, 20));
    const wxRect placed(dialog->GetPosition(), dialog->GetSize());
    // GetRight() is the last pixel inside, so the + 1 gives x + w, which may be at most px + pw -
    // 1.
    EXPECT_LE(placed.GetRight() + 1, frame.GetRight());
    EXPECT_LE(placed.GetBottom() + 1, frame.GetBottom());
    dialog->Destroy();
    EventPump::forMs(10);
}

namespace
{
// The dialog shown (not modally) and focused, its keys typed through X.
class CellEditorDialogXTest : public CellEditorDialogTest
{
protected:
    ProbedCellDialog* showFocused(const wxString& initial)
    {
        ProbedCellDialog* dialog = make(0.0f, 200.0f, "%.1f", initial);
        // Replaces the limits in the title with a fixed text by which the X window can be found.
        dialog->SetTitle("typed cell dialog");
        dialog->Show();
        const unsigned long id =
            XWindows::waitForWindow("typed cell dialog", getpid(), std::chrono::milliseconds(2000));
        EXPECT_NE(id, 0u);
        // The X focus has to reach the window first; the call after it then picks the field
        // inside.
        CanvasProbes::xdotool("windowfocus --sync " + std::to_string(id));
        dialog->field()->SetFocus();
        EXPECT_TRUE(EventPump::until([dialog] { return wxWindow::FindFocus() == dialog->field(); }, 2000));
        return dialog;
    }
    CanvasProbes::PointerLock m_lock;
};
} // namespace

TEST_F(CellEditorDialogXTest, OnlyNumberCharactersAndAtMostSixCanBeTyped)
{
    ProbedCellDialog* dialog = showFocused("");
    // An empty initial text shows the value, 1.0. Selected, it is replaced by the first key that
    // gets through.
    dialog->field()->SelectAll();
    ASSERT_TRUE(CanvasProbes::key("a x 1 comma 5 e E minus plus period 9 9"));
    EventPump::forMs(50);
    // The letters a and x are dropped, then six characters fill the field, so plus, period and
    // both nines come too late. The filter judges single characters, not whether they make a
    // number.
    EXPECT_EQ(dialog->field()->GetValue(), "1,5eE-");
    dialog->Destroy();
    EventPump::forMs(10);
}

TEST_F(CellEditorDialogXTest, AStartDigitIsNotSelectedAndEnterStoresIt)
{
    ProbedCellDialog* dialog = showFocused("7");
    EventPump::forMs(50);
    long from = -2;
    long to = -2;
    dialog->field()->GetSelection(&from, &to);
    // Equal ends mean that nothing is selected.
    EXPECT_EQ(from, to);
    EXPECT_EQ(dialog->field()->GetValue(), "7");
    // A typed digit goes after the given one.
    ASSERT_TRUE(CanvasProbes::key("BackSpace 7"));
    // BackSpace removed the given 7 and the typed one took its place; a caret before the digit
    // would have left 77.
    EXPECT_EQ(dialog->field()->GetValue(), "7");
    ASSERT_TRUE(CanvasProbes::key("Return"));
    EXPECT_TRUE(EventPump::until([dialog] { return dialog->isValueAccepted(); }, 2000));
    EXPECT_FLOAT_EQ(dialog->getEnteredValue(), 7.0f);
    dialog->Destroy();
    EventPump::forMs(10);
}

// Neither leaves a value, as OK would; the box shows with no window the toolkit cannot fit.
TEST_F(CellEditorDialogXTest, EscapeAndTheCloseBoxCancelAndTheToolkitLaysEveryButtonOut)
{
    const struct
    {
        const char* what;
        void (*cancel)(ProbedCellDialog*);
    } cases[] = {
        {"Escape", [](ProbedCellDialog*) { EXPECT_TRUE(CanvasProbes::key("Escape")); }},
        {"close box", [](ProbedCellDialog* dialog) { dialog->Close(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir scratch;
        // Declared outside the block because the dialog is still needed after it, while stderr is
        // caught only inside and read once the redirection has ended.
        ProbedCellDialog* dialog = nullptr;
        {
            StderrToFile err(scratch.file("stderr.txt"));
            dialog = showFocused("5");
            c.cancel(dialog);
            EXPECT_TRUE(EventPump::until([dialog] { return !dialog->IsShown(); }, 2000));
        }
        EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
        // The field holds 5, a valid value, so only the cancelling explains that none is accepted.
        EXPECT_FALSE(dialog->isValueAccepted());
        dialog->Destroy();
        EventPump::forMs(10);
    }
}
