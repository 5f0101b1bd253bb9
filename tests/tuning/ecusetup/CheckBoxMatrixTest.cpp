/*
 * Drives a matrix of check boxes and the test toggles beside its rows. A row's value is the sum of
 * the masks of its ticked columns. The fixture puts a control into its new state and sends the
 * command event a user would cause, and an observer writes down every notification as text, so
 * that one list shows both what was reported and in which order. Labels, colours and the arrow
 * picture are read from the matrix itself, and the texts that switch a row on or off are checked
 * without a window.
 */
#include "tuning/ecusetup/CheckBoxMatrix.h"

#include "foundation/common/ObserverBase.h"
#include "tuning/ecusetup/CheckBoxMatrixDesc.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Every hook the matrix calls, in order, as text.
class RecordingObserver : public ObserverBase
{
public:
    // Each overload puts its own word in front, so the list tells a tick such as "int 1" from a
    // cell such as "pair 4,3" and from a text that was sent.
    void notify(int value) override { heard.push_back("int " + std::to_string(value)); }
    void notify(int row, int column) override
    {
        heard.push_back("pair " + std::to_string(row) + "," + std::to_string(column));
    }
    void notify(const wxString& text) override { heard.push_back("text " + text.ToStdString()); }

    // Nothing empties this between steps: a test that needs some preparation clears it before the
    // action it checks.
    std::vector<std::string> heard;
};

class CheckBoxMatrixTest : public ::testing::Test
{
protected:
    CheckBoxMatrixTest() : desc(CheckBoxMatrixDesc::createInjOutVisual())
    {
        frame = new wxFrame(nullptr, wxID_ANY, "matrix");
        matrix = new CheckBoxMatrix(desc.get(), frame, wxID_ANY);
        matrix->addObserver(&observer);
    }
    ~CheckBoxMatrixTest() override { frame->Destroy(); }

    // What a user's click does: the box flips, then its event arrives.
    void click(int row, int column)
    {
        wxCheckBox* box = matrix->getCell(row, column);
        // SetValue() sends no event of its own, so the state is changed first and the event is
        // made by hand, with the new state as its integer.
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(box->GetValue());
        // A command event climbs from the box to its parent windows, so the matrix can handle it.
        // This happens within the call, and the results can be read as soon as it returns.
        box->ProcessWindowEvent(event);
    }
    // Unlike click(), this sets the given state instead of flipping it, so a row can be named as
    // pressed or released whatever it was before.
    void press(int row, bool down)
    {
        wxToggleButton* toggle = matrix->getTestButton(row);
        toggle->SetValue(down);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
        event.SetEventObject(toggle);
        event.SetInt(down);
        toggle->ProcessWindowEvent(event);
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix, and the 5 below is its length.
        for (const std::string& h : observer.heard)
            if (h.rfind("text ", 0) == 0)
                out.push_back(h.substr(5));
        return out;
    }

    std::unique_ptr<CheckBoxMatrixDesc> desc;
    wxFrame* frame;
    CheckBoxMatrix* matrix;
    RecordingObserver observer;
};
}

TEST(CheckBoxMatrixDescTest, InjectorOutputTableHasEightRowsAndEightPinnedBits)
{
    std::unique_ptr<CheckBoxMatrixDesc> desc(CheckBoxMatrixDesc::createInjOutVisual());
    EXPECT_EQ(desc->m_symbolName, "h0");
    EXPECT_EQ(desc->m_dialogName, "injOutVisual");
    EXPECT_EQ(desc->m_helpTopic, "Injector outputs");
    EXPECT_EQ(desc->m_groupLabel, "Injector group table (red arrow shows order of firing)");
    ASSERT_EQ(desc->m_rowLabels.GetCount(), 8u);
    EXPECT_EQ(desc->m_rowLabels[7], "InjGroup 7");
    EXPECT_EQ(desc->m_rowColours[2], "#008080");
    EXPECT_EQ(desc->m_outputLabels.GetCount(), 8u);
    EXPECT_EQ(desc->m_pins, (std::vector<int>{7, 19, 8, 20, 9, 18, 6, 17}));
    // Column i carries the mask 1 << i, so a full row adds up to 255. Column 3, for example, has
    // the mask 8 and, at the same position in the pin list, pin 20.
    EXPECT_EQ(desc->m_masks, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128}));
    EXPECT_STREQ(desc->GetClassInfo()->GetClassName(), L"CheckBoxMatrixDesc");
}

TEST_F(CheckBoxMatrixTest, ClickSumsTheRowsMasksAndTellsTheTickBeforeTheCell)
{
    click(4, 0);
    click(4, 2);
    observer.heard.clear();
    click(4, 3);
    // Columns 0, 2 and 3 give 1 + 4 + 8 = 13; clearing column 0 leaves 12.
    EXPECT_EQ(matrix->getRowBits(4), 13);
    // The state comes first and the cell second, so an observer that remembers the integer knows
    // the new state when it hears which cell it belongs to.
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"int 1", "pair 4,3"}));
    observer.heard.clear();
    click(4, 0);
    EXPECT_EQ(matrix->getRowBits(4), 12);
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"int 0", "pair 4,0"}));
    // Other rows are untouched, and a row never set reads 0.
    EXPECT_EQ(matrix->getRowBits(3), 0);
    // A row outside the grid reads as 0 too, so a caller can't tell it from an empty row.
    EXPECT_EQ(matrix->getRowBits(99), 0);
}

TEST_F(CheckBoxMatrixTest, SetCellChangesTheRowQuietlyAndIgnoresCellsOutsideTheGrid)
{
    matrix->setCell(1, 7, true);
    matrix->setCell(1, 1, true);
    // Columns 7 and 1 give 128 + 2 = 130.
    EXPECT_EQ(matrix->getRowBits(1), 130);
    matrix->setCell(1, 7, false);
    EXPECT_EQ(matrix->getRowBits(1), 2);
    // A cell set from code is not reported, so filling the matrix from data does not look like a
    // user's click.
    EXPECT_TRUE(observer.heard.empty());
    struct Cell
    {
        int row;
        int column;
    };
    // Each of these lies one step beyond a different edge of the 8 x 8 grid. Reading gives null
    // and setting does nothing, which the empty row 0 confirms at the end.
    for (const Cell c : {Cell{-1, 0}, Cell{8, 0}, Cell{0, -1}, Cell{0, 8}})
    {
        EXPECT_EQ(matrix->getCell(c.row, c.column), nullptr);
        matrix->setCell(c.row, c.column, true);
    }
    EXPECT_EQ(matrix->getRowBits(0), 0);
}

TEST_F(CheckBoxMatrixTest, ToggleSendsTheRowsOnAndOffTextsAndShowsItsState)
{
    matrix->setTestMode(true);
    EXPECT_TRUE(matrix->getTestButton(2)->IsShown());
    press(2, true);
    EXPECT_EQ(matrix->getTestButton(2)->GetLabel(), "ON");
    press(2, false);
    EXPECT_EQ(matrix->getTestButton(2)->GetLabel(), "OFF");
    // The on text comes first. For row 2 the two differ in a single hex digit: a, which is 2 + 8,
    // for on and 2 for off.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Manmdha0bye", "Manmdh20bye"}));
}

TEST_F(CheckBoxMatrixTest, LeavingTestModeSwitchesRunningTestsOffReleasesAndHides)
{
    matrix->setTestMode(true);
    press(1, true);
    press(4, true);
    observer.heard.clear();
    // The off texts have to go out before the toggles disappear, or a running test would be left
    // without a button to stop it. Rows 1 and 4 are pressed, so just these two are sent, in row
    // order.
    matrix->setTestMode(false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Manmdh10bye", "Manmdh40bye"}));
    for (int row = 0; row < 8; ++row)
    {
        EXPECT_FALSE(matrix->getTestButton(row)->IsShown()) << row;
        EXPECT_FALSE(matrix->getTestButton(row)->GetValue()) << row;
        EXPECT_EQ(matrix->getTestButton(row)->GetLabel(), "OFF") << row;
    }
}

TEST_F(CheckBoxMatrixTest, SwitchingAllOffSendsOnlyThePressedRowsAndReleasesThem)
{
    matrix->setTestMode(true);
    press(0, true);
    press(7, true);
    observer.heard.clear();
    // The pressed state of the toggles decides what is sent, so releasing them is also what keeps
    // the second call silent.
    matrix->switchOffAllTests();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Manmdh00bye", "Manmdh70bye"}));
    EXPECT_FALSE(matrix->getTestButton(0)->GetValue());
    EXPECT_EQ(matrix->getTestButton(7)->GetLabel(), "OFF");
    // Nothing is running any more: a second call sends nothing.
    observer.heard.clear();
    matrix->switchOffAllTests();
    EXPECT_TRUE(texts().empty());
}

TEST(CheckBoxMatrixTextTest, TestTextsOfEveryRowAreDistinctAndNoOffTextSwitchesAnotherRowOn)
{
    struct Case
    {
        int row;
        const char* on;
        const char* off;
    };
    // The digits in these cases are the row times 16 in hex, with 128 added for on: row 2 gives
    // 32, hex 20, for off and 160, hex a0, for on. From row 8 the off text gets a leading zero.
    // Without it row 8 would give 128, hex 80, the very text that switches row 0 on.
    const Case cases[] = {{0, "Manmdh80bye", "Manmdh00bye"},
                          {2, "Manmdha0bye", "Manmdh20bye"},
                          {7, "Manmdhf0bye", "Manmdh70bye"},
                          {8, "Manmdh100bye", "Manmdh080bye"},
                          {15, "Manmdh170bye", "Manmdh0f0bye"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CheckBoxMatrix::testOnText(c.row), c.on) << c.row;
        EXPECT_EQ(CheckBoxMatrix::testOffText(c.row), c.off) << c.row;
    }
    std::vector<wxString> ons;
    for (int row = 0; row < 256; ++row)
        ons.push_back(CheckBoxMatrix::testOnText(row));
    // Compares every off text with every on text, the row's own included, and stops at the first
    // match.
    for (int row = 0; row < 256; ++row)
        for (const wxString& on : ons)
            ASSERT_NE(CheckBoxMatrix::testOffText(row), on) << row;
}

TEST_F(CheckBoxMatrixTest, ConflictedUsageIsRedAndPlainUsageBlack)
{
    matrix->setRowUsage(3, "Injector 3", true, "Idle solenoid (dual)");
    EXPECT_EQ(matrix->getUsageLabel(3)->GetLabel(), "Injector 3 (CONFLICTED: Idle solenoid (dual))");
    EXPECT_EQ(matrix->getUsageLabel(3)->GetForegroundColour(), wxColour(255, 0, 0));
    // The second user is passed again, but without the conflict flag it is left out, and the label
    // has to go back from red to black.
    matrix->setRowUsage(3, "Injector 3", false, "Idle solenoid (dual)");
    EXPECT_EQ(matrix->getUsageLabel(3)->GetLabel(), "Injector 3");
    EXPECT_EQ(matrix->getUsageLabel(3)->GetForegroundColour(), wxColour(0, 0, 0));
    // Rows outside the output labels are left alone.
    matrix->setRowUsage(-1, "x", true, "y");
    matrix->setRowUsage(8, "x", true, "y");
    // Row 3 was set above; the others must still be empty, which shows that the calls with rows -1
    // and 8 did not reach a neighbouring label.
    for (int row = 0; row < 8; ++row)
    {
        if (row == 3)
            continue;
        EXPECT_TRUE(matrix->getUsageLabel(row)->GetLabel().empty()) << row;
    }
}

TEST_F(CheckBoxMatrixTest, ArrowPictureIsTwentyFourPixelsPerRowWithTheTipAtTheTop)
{
    // With no rows to span there is no picture, so a caller has to check IsOk() before using the
    // bitmap.
    matrix->setArrowLength(0);
    EXPECT_FALSE(matrix->getArrowPicture().IsOk());
    matrix->setArrowLength(3);
    const wxBitmap& arrow = matrix->getArrowPicture();
    ASSERT_TRUE(arrow.IsOk());
    EXPECT_EQ(arrow.GetWidth(), 30);
    // Three rows of 24 pixels make 72; the width does not depend on the length.
    EXPECT_EQ(arrow.GetHeight(), 72);
    const wxImage image = arrow.ConvertToImage();
    // Near red is enough, which leaves room for smoothed edges.
    const auto red = [&](int x, int y) {
        return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
    };
    // The head spans wide near the tip, the shaft is narrow, the corners stay clear.
    EXPECT_TRUE(red(15, 1));
    // The picture is 30 wide, so x = 15 is the middle. Five pixels to the left is still inside the
    // head at y = 11 but beside the shaft at y = 60.
    EXPECT_TRUE(red(10, 11));
    EXPECT_TRUE(red(15, 60));
    EXPECT_FALSE(red(10, 60));
    EXPECT_FALSE(red(0, 0));
    EXPECT_FALSE(red(29, 71));
}

TEST_F(CheckBoxMatrixTest, NewMatrixHasClearBoxesAndHiddenReleasedToggles)
{
    for (int row = 0; row < 8; ++row)
    {
        EXPECT_EQ(matrix->getRowBits(row), 0);
        EXPECT_FALSE(matrix->getTestButton(row)->IsShown());
        EXPECT_EQ(matrix->getTestButton(row)->GetLabel(), "OFF");
        for (int column = 0; column < 8; ++column)
            EXPECT_FALSE(matrix->getCell(row, column)->GetValue());
    }
    EXPECT_TRUE(matrix->getCell(0, 0)->GetName().StartsWith("ID_CHECKBOX-"));
}

TEST_F(CheckBoxMatrixTest, EventsFromOtherWindowsAreIgnored)
{
    // A check-box event carrying a toggle's id, and a toggle event with a box's id.
    wxCommandEvent box(wxEVT_CHECKBOX, matrix->getTestButton(0)->GetId());
    // The handlers are called directly with ids that belong to the other kind of control. Each
    // must recognise that the id is not one of its own; otherwise a notification would be heard or
    // a label would change.
    matrix->OnCheckBox(box);
    wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, matrix->getCell(0, 0)->GetId());
    matrix->OnTestButton(toggle);
    EXPECT_TRUE(observer.heard.empty());
    EXPECT_EQ(matrix->getTestButton(0)->GetLabel(), "OFF");
}
