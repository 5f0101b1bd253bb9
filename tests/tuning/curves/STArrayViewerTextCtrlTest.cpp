/*
 * Checks how the value fields of a curve turn typed text, key steps and data refreshes into stored
 * numbers. Typed text stays mere text until the focus leaves the field or Return is pressed, while
 * a key step is stored at once. Most tests set the text or send the key events directly; those
 * that depend on the real focus, the validator or typing in progress send key strokes through X.
 */
#include "CurveEditorProbe.h"

#include "ecudata/staticdata/QuorControlEvent.h"

#include "support/LogCapture.h"

namespace
{
// The value fields of the curves, the focus moved between them as a user would.
class ArrayFieldTest : public CurveEditorFixture
{
protected:
    // ChangeValue() passes by the validator and sends no text event, so even text that could not
    // be typed can be put in. The pump lets the focus handler finish before the text is replaced.
    void type(STArrayViewerTextCtrl* field, const wxString& text)
    {
        field->SetFocus();
        EventPump::forMs(30);
        field->ChangeValue(text);
    }
    // The graph takes the focus, which makes the field apply its text; the pump gives that handler
    // and the refresh after it time to run.
    void leave(CurveEditor* editor)
    {
        editor->getGraph()->SetFocus();
        EventPump::forMs(50);
    }
};
} // namespace

TEST_F(ArrayFieldTest, TypedNumbersAreStoredWithinTheLimitsWhenTheFocusLeaves)
{
    CurveEditor* editor = make("sparkCurve");
    STArrayViewerTextCtrl* bins = editor->getXFields()[1];
    // The bins are one unsigned byte scaled by 100, so 25500 is raw 255, the largest value a cell
    // can hold, and 1e3 is stored as raw 10.
    const struct
    {
        const char* typed;
        double stored;
        const char* shown;
    } cases[] = {
        {"1e3", 1000, "1000"},
        {"2500", 2500, "2500"},
        // Beyond hi the value stops at the limit, as a step would.
        {"99999", 25500, "25500"},
        {"-5", 0, "0"},
    };
    for (const auto& c : cases)
    {
        type(bins, c.typed);
        leave(editor);
        EXPECT_DOUBLE_EQ(value("rpmBinsSpark", 1), c.stored) << c.typed;
        EXPECT_EQ(bins->GetValue(), c.shown) << c.typed;
        // Red marks a value that differs from the ECU mirror, where this bin still holds the 2000
        // it started with.
        EXPECT_EQ(bins->GetForegroundColour(), c.stored == 2000 ? *wxBLACK : *wxRED) << c.typed;
    }
    drop(editor);
}

TEST_F(ArrayFieldTest, TextThatIsNoNumberIsLoggedAndTheValueComesBack)
{
    CurveEditor* editor = make("warmCurve");
    STArrayViewerTextCtrl* field = editor->getYFields()[3];
    // "12q" and "1.2.3" begin with a valid number, so they show that the whole text has to
    // convert. The value that comes back is 200 - 10 * 3 = 170.
    for (const char* typed : {"12q", "", "-", "1.2.3", "e"})
    {
        LogCapture log;
        type(field, typed);
        leave(editor);
        EXPECT_EQ(log.count("STArrayViewerTextCtrl::OnKillFocus() - invalid value"), 1u) << typed;
        EXPECT_EQ(field->GetValue(), "170") << typed;
        EXPECT_DOUBLE_EQ(value("warmup", 3), 170) << typed;
        EXPECT_TRUE(manager.getChangedCells().empty()) << typed;
    }
    drop(editor);
}

TEST_F(ArrayFieldTest, LeavingUnchangedWritesNothingAndTheFillFollowsTheFocus)
{
    CurveEditor* editor = make("warmCurve");
    STArrayViewerTextCtrl* field = editor->getYFields()[0];
    field->SetFocus();
    EventPump::forMs(50);
    EXPECT_EQ(field->GetBackgroundColour(), wxColour(255, 255, 153));
    EXPECT_EQ(editor->getGraph()->getSelectedIndex(), 0);
    int refreshes = 0;
    // Bound after the field got the focus, so only refreshes caused by leaving it are counted.
    // Skip() passes the event on to the handlers bound earlier.
    manager.Bind(QUOR_CONTROL_EVENT, [&](QuorControlEvent& e) {
        ++refreshes;
        e.Skip();
    });
    leave(editor);
    EXPECT_EQ(field->GetBackgroundColour(), *wxWHITE);
    EXPECT_TRUE(manager.getChangedCells().empty());
    EXPECT_EQ(refreshes, 0);
    drop(editor);
}

// Data arriving from the ECU refreshes every field; it threw away a value the user was typing,
// so that Enter then found the old text and applied nothing.
TEST_F(ArrayFieldTest, ARefreshWhileAValueIsTypedKeepsTheTypingWhereItThrewItAway)
{
    CurveEditor* editor = make("warmCurve");
    STArrayViewerTextCtrl* field = editor->getYFields()[0];
    field->SetFocus();
    EventPump::forMs(50);
    ASSERT_EQ(wxWindow::FindFocus(), field);
    // Focused but untouched, the field follows the data.
    both("warmup", 0, 195);
    manager.refreshViewers();
    EventPump::forMs(30);
    EXPECT_EQ(field->GetValue(), "195");

    // Selecting the text makes the first digit replace "195"; otherwise the digits would be
    // inserted into it.
    field->SelectAll();
    for (const char* digit : {"1", "8", "7"})
        ASSERT_TRUE(CanvasProbes::key(digit));
    // The key strokes travel through the X server and arrive some time later, so the text is
    // polled for.
    ASSERT_TRUE(EventPump::until([&] { return field->GetValue() == "187"; }, 2000)) << field->GetValue();
    manager.refreshViewers();
    EventPump::forMs(30);
    EXPECT_EQ(field->GetValue(), "187");
    ASSERT_TRUE(CanvasProbes::key("Return"));
    EXPECT_TRUE(EventPump::until([&] { return value("warmup", 0) == 187; }, 2000)) << field->GetValue();
    // Applied, the typing is over: the next refresh shows the data again.
    both("warmup", 0, 160);
    // The field is focused again so that the refresh meets the same state as before, now without
    // typing in progress.
    field->SetFocus();
    EventPump::forMs(50);
    manager.refreshViewers();
    EventPump::forMs(30);
    EXPECT_EQ(field->GetValue(), "160");
    drop(editor);
}

TEST_F(ArrayFieldTest, StepsStopAtTheLimitsAndStartFromTheShownText)
{
    CurveEditor* editor = make("seqCurve");
    STArrayViewerTextCtrl* field = editor->getYFields()[0];
    // The stored value is still 0. The first step of 0.1 gives 10.0 only because it starts from
    // the shown 9.9; from the stored value it would show 0.1.
    field->ChangeValue("9.9");
    const char* expected[] = {"10.0", "10.0", "10.0"};
    for (const char* shown : expected)
    {
        press(field, WXK_UP);
        EXPECT_EQ(field->GetValue(), shown);
        EXPECT_DOUBLE_EQ(value("seqValues", 0), 10);
    }
    press(field, WXK_PAGEDOWN);
    EXPECT_EQ(field->GetValue(), "9.0");
    // Nine large steps of 1 lead from 9.0 to the lower limit, and the last three push against it.
    for (int i = 0; i < 12; ++i)
        press(field, WXK_PAGEDOWN);
    EXPECT_EQ(field->GetValue(), "0.0");
    // A text that is no number takes no step.
    field->ChangeValue("abc");
    press(field, WXK_UP);
    EXPECT_EQ(field->GetValue(), "abc");
    EXPECT_DOUBLE_EQ(value("seqValues", 0), 0);
    drop(editor);
}

TEST_F(ArrayFieldTest, CellFollowsTheArrayOrder)
{
    CurveEditor* editor = make("columnCurve");
    ASSERT_EQ(editor->getYFields().size(), 8u);
    const STArrayViewerTextCtrl* first = editor->getYFields()[0];
    // In this column array the fields run against the rows: field 0 shows row 7 and field 7 shows
    // row 0. The one-dimensional x array stays on row 0 and counts along the columns.
    EXPECT_EQ(first->m_symbol.m_order, 2);
    EXPECT_EQ(first->getRow(), 7);
    EXPECT_EQ(first->getColumn(), 0);
    EXPECT_EQ(editor->getYFields()[7]->getRow(), 0);
    const STArrayViewerTextCtrl* x = editor->getXFields()[5];
    EXPECT_EQ(x->getRow(), 0);
    EXPECT_EQ(x->getColumn(), 5);
    // The field writes the cell it names.
    working->setCellValue(symbol("column"), 7, 0, 42);
    mirror->setCellValue(symbol("column"), 7, 0, 42);
    editor->updateAll();
    EventPump::forMs(30);
    EXPECT_EQ(first->GetValue(), "42");
    drop(editor);
}

TEST_F(ArrayFieldTest, GraphValuesShowRedOnlyWhenTheirTextDiffers)
{
    CurveEditor* editor = make("warmCurve");
    STArrayViewerTextCtrl* field = editor->getYFields()[1];
    // 190.3 shows as the stored 190.
    field->setValueText(190.3);
    EXPECT_EQ(field->GetValue(), "190");
    EXPECT_EQ(field->GetForegroundColour(), *wxBLACK);
    field->setValueText(193);
    EXPECT_EQ(field->GetForegroundColour(), *wxRED);
    // It writes nothing itself.
    EXPECT_DOUBLE_EQ(value("warmup", 1), 190);
    // The read is asked for by page, not by cell: warmup lies on page 1, so that page number is
    // what the manager notes.
    field->requestRead();
    EXPECT_EQ(manager.getPagesToRead().count(CurveEditorDescription::kPage), 1u);
    drop(editor);
}

TEST_F(ArrayFieldTest, KeysTypedThroughXStepMoveAndTypeThroughTheValidator)
{
    // Cleared before the editor is built, so that no hot-key profile takes part in the keys below.
    wxHotKeyManager::clearProfiles();
    CurveEditor* editor = make("sparkCurve");
    STArrayViewerTextCtrl* advance = editor->getYFields()[1];
    advance->SetFocus();
    EventPump::forMs(80);
    ASSERT_EQ(wxWindow::FindFocus(), advance);
    EXPECT_EQ(editor->getGraph()->getSelectedIndex(), 1);
    // Page Up: the default large step of 10; released offline, the step stays as an unsent edit.
    ASSERT_TRUE(CanvasProbes::key("Prior"));
    // The cell starts at 11, so the large step gives 21 and the single unit after it 22.
    EXPECT_TRUE(EventPump::until([&] { return value("sparkAdvance", 1) == 21; }, 2000)) << advance->GetValue();
    EventPump::forMs(50);
    EXPECT_EQ(advance->GetValue(), "21");
    // Ctrl+Up moves the selected point one unit up.
    ASSERT_TRUE(CanvasProbes::key("ctrl+Up"));
    EXPECT_TRUE(EventPump::until([&] { return value("sparkAdvance", 1) == 22; }, 2000)) << advance->GetValue();
    // Ctrl+Up moves the point along y only, so its bin keeps the starting value.
    EXPECT_DOUBLE_EQ(value("rpmBinsSpark", 1), 2000);

    // The digits, "e", "-" and "." reach the field; other letters do not.
    STArrayViewerTextCtrl* bins = editor->getXFields()[1];
    bins->SetFocus();
    EventPump::forMs(80);
    bins->SelectAll();
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 30 '1xe3'"));
    EventPump::forMs(200);
    EXPECT_EQ(bins->GetValue(), "1e3");
    // Leaving the field converts "1e3", stores 1000 and writes the number back in the field's own
    // format.
    leave(editor);
    EXPECT_DOUBLE_EQ(value("rpmBinsSpark", 1), 1000);
    EXPECT_EQ(bins->GetValue(), "1000");
    drop(editor);
}
