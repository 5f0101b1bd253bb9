#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/EditManagerIF.h"
#include "toolkit/drawing/wxAgg.h"
#include "toolkit/drawing/wxAgg2.h"
#include "foundation/geometry/wxRealRect.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"
#include "support/TestPaths.h"

#include "NoEditMode.h"
#include "PaintWaitingEditor.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

namespace
{
// The control with its paint buffer, layout and repaint bookkeeping in view.
class PaintedEditor : public PaintWaitingEditor
{
public:
    using PaintWaitingEditor::PaintWaitingEditor;

    void poke(int x, int y, const wxColour& colour)
    {
        wxMemoryDC dc(*m_bufferBitmap);
        dc.SetPen(wxPen(colour));
        dc.DrawPoint(x, y);
        dc.SelectObject(wxNullBitmap);
    }
    unsigned long fills() const { return m_fillCount; }
    double cellWidth() const { return m_cellWidth; }
    double cellHeight() const { return m_cellHeight; }
    double originX() const { return m_originX; }
    double originY() const { return m_originY; }
    wxRect gridRect() const { return m_gridRect; }
    int cursorRow() const { return m_cursorRow; }
    int cursorCol() const { return m_cursorCol; }
    void placeCursor(int row, int col)
    {
        m_cursorRow = row;
        m_cursorCol = col;
    }
    wxColour highlightColour() const { return m_highlightColour; }
    void emptyRamp() { m_colourRamp.Empty(); }
    void repaintAll() { m_repaintAll = true; }
    void showHelp(bool shown) { m_helpShown = shown; }
    wxSize helpSize() const { return m_helpBitmap ? m_helpBitmap->GetSize() : wxSize(0, 0); }
    const wxBitmap* helpBitmap() const { return m_helpBitmap; }
};

bool isPureRed(const wxColour& c)
{
    return c.Red() >= 200 && c.Green() <= 60 && c.Blue() <= 60;
}

bool isDark(const wxColour& c)
{
    return c.Red() < 80 && c.Green() < 80 && c.Blue() < 80;
}

class TableEditorPaintTest : public ShownPanelTest
{
protected:
    void TearDown() override
    {
        ShownPanelTest::TearDown();
        wxHotKeyManager::clearProfiles();
    }
    // A shown control of the given client size over a rows x columns table.
    void make(int rows, int columns, int width, int height)
    {
        m_editor = new PaintedEditor(m_panel, &m_editManager);
        ASSERT_TRUE(m_editor->setTableSize(rows, columns));
        m_frame->SetClientSize(width + 40, height + 40);
        m_editor->SetSize(0, 0, width, height);
        show();
        ASSERT_EQ(m_editor->GetClientSize(), wxSize(width, height));
        ASSERT_TRUE(m_editor->paintNow());
    }
    // Some pixel of the cell's inside (frame and grid left out) satisfies the test.
    template <class Test>
    bool anyInCell(int row, int col, Test test) const
    {
        const wxRect cell = m_editor->cellRect(row, col);
        const wxImage image = m_editor->buffer();
        for (int y = cell.y + 3; y < cell.y + cell.height - 3; ++y)
            for (int x = cell.x + 3; x < cell.x + cell.width - 3; ++x)
                if (test(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))))
                    return true;
        return false;
    }

    NoEditMode m_editManager;
    PaintedEditor* m_editor = nullptr;
};
} // namespace

TEST_F(TableEditorPaintTest, CellColourFollowsTheRampBetweenTheLimits)
{
    make(1, 1, 200, 100);
    const struct
    {
        double value;
        wxColour colour;
    } cases[] = {
        {0, wxColour(32, 64, 255)},    {25, wxColour(32, 96, 144)},   {50, wxColour(32, 128, 32)},
        {200, wxColour(224, 128, 64)}, {250, wxColour(224, 128, 64)}, {-1, *wxRED},
    };
    for (const auto& c : cases)
    {
        // Set inside wider limits, then seen against 0..200.
        m_editor->setMinValue(-10);
        m_editor->setMaxValue(300);
        ASSERT_TRUE(m_editor->setCellValue(0, 0, c.value));
        m_editor->setMinValue(0);
        m_editor->setMaxValue(200);
        EXPECT_EQ(m_editor->getCellColour(0, 0), c.colour) << c.value;
    }

    // Equal limits leave no range: the first ramp colour, not a division by zero.
    m_editor->setMinValue(200);
    EXPECT_EQ(m_editor->getCellColour(0, 0), wxColour(32, 64, 255));

    m_editor->emptyRamp();
    EXPECT_EQ(m_editor->getCellColour(0, 0), *wxRED);
}

TEST_F(TableEditorPaintTest, AnEmptyRampPaintsCellsWhite)
{
    make(1, 1, 200, 100);
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 50));
    m_editor->emptyRamp();
    ASSERT_TRUE(m_editor->paintNow());
    EXPECT_EQ(m_editor->getRampSize(), 1u);
    const wxRect cell = m_editor->cellRect(0, 0);
    EXPECT_EQ(m_editor->pixel(cell.x + 4, cell.y + 4), *wxWHITE);
}

TEST_F(TableEditorPaintTest, LayoutFollowsTheClientSizeAndIgnoresNarrowWindows)
{
    make(14, 16, 170, 150);
    EXPECT_DOUBLE_EQ(m_editor->cellWidth(), 10.0);
    EXPECT_DOUBLE_EQ(m_editor->cellHeight(), 10.0);
    EXPECT_DOUBLE_EQ(m_editor->originX(), 10.0);
    EXPECT_DOUBLE_EQ(m_editor->originY(), 10.0);
    EXPECT_EQ(m_editor->gridRect(), wxRect(10, 10, 160, 140));
    EXPECT_EQ(m_editor->getBestSize(), wxSize(172, 152));

    m_editor->placeCursor(5, 7);
    m_editor->SetSize(0, 0, 149, 150);
    EventPump::forMs(20);
    EXPECT_DOUBLE_EQ(m_editor->cellWidth(), 10.0);
    EXPECT_EQ(m_editor->cursorRow(), 5);
    EXPECT_EQ(m_editor->cursorCol(), 7);

    // A resize keeps the cursor on its cell: the frame lays out again after every edit.
    m_editor->SetSize(0, 0, 150, 150);
    EventPump::forMs(20);
    EXPECT_DOUBLE_EQ(m_editor->cellWidth(), 150.0 / 17);
    EXPECT_EQ(m_editor->cursorRow(), 5);
    EXPECT_EQ(m_editor->cursorCol(), 7);

    m_editor->placeCursor(3, 3);
    m_editor->SetSize(0, 0, 170, 150);
    EventPump::forMs(20);
    EXPECT_DOUBLE_EQ(m_editor->cellWidth(), 10.0);
    EXPECT_EQ(m_editor->cursorRow(), 3);
    EXPECT_EQ(m_editor->cursorCol(), 3);

    // Only a cursor outside the table goes back to the first cell.
    m_editor->placeCursor(14, 2);
    m_editor->SetSize(0, 0, 180, 150);
    EventPump::forMs(20);
    EXPECT_EQ(m_editor->cursorRow(), 0);
    EXPECT_EQ(m_editor->cursorCol(), 0);
}

TEST_F(TableEditorPaintTest, FontWeightsFollowThePointSize)
{
    const struct
    {
        int size;
        wxFontWeight weight;
    } cases[] = {{6, wxFONTWEIGHT_BOLD},    {9, wxFONTWEIGHT_BOLD},    {10, wxFONTWEIGHT_NORMAL},
                 {19, wxFONTWEIGHT_NORMAL}, {20, wxFONTWEIGHT_LIGHT}, {36, wxFONTWEIGHT_LIGHT}};
    for (const auto& c : cases)
    {
        wxFont font(c.size, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
        QUORTableEditor::setFontWeightBySize(font, 10, 20);
        EXPECT_EQ(font.GetWeight(), c.weight) << c.size;
    }

    // A resize sizes the fonts and weighs each by its own size; the bold font stays bold.
    make(14, 16, 170, 150);
    const wxFont small = m_editor->getCellFont();
    EXPECT_LT(small.GetPointSize(), 10);
    EXPECT_EQ(small.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(m_editor->getHeaderFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(m_editor->getBoldFont().GetPointSize(), small.GetPointSize());

    ASSERT_TRUE(m_editor->setTableSize(2, 2));
    m_editor->SetSize(0, 0, 780, 600);
    EventPump::forMs(20);
    const wxFont large = m_editor->getCellFont();
    EXPECT_GE(large.GetPointSize(), 20);
    EXPECT_EQ(large.GetWeight(), wxFONTWEIGHT_LIGHT);
    EXPECT_EQ(m_editor->getBoldFont().GetWeight(), wxFONTWEIGHT_BOLD);
    const wxFont header = m_editor->getHeaderFont();
    EXPECT_EQ(header.GetWeight(), header.GetPointSize() >= 20   ? wxFONTWEIGHT_LIGHT
                                  : header.GetPointSize() >= 10 ? wxFONTWEIGHT_NORMAL
                                                                : wxFONTWEIGHT_BOLD);
}

TEST_F(TableEditorPaintTest, CellsAreFilledByValueAndState)
{
    // 40 x 40 cells.
    make(3, 4, 200, 160);
    ASSERT_TRUE(m_editor->setCellValue(0, 1, 50));
    ASSERT_TRUE(m_editor->setCellValue(0, 2, 200));
    m_editor->lockCell(1, 1);
    m_editor->lockCell(1, 2);
    m_editor->highlightCell(1, 2);
    // Highlighting skips locked cells; a cell locked after it is both.
    m_editor->unlockCell(1, 2);
    m_editor->highlightCell(1, 2);
    m_editor->lockCell(1, 2);
    ASSERT_TRUE(m_editor->isCellHighlighted(1, 2));
    ASSERT_TRUE(m_editor->isCellLocked(1, 2));
    m_editor->placeCursor(2, 3);
    // Locks schedule no repaint of their own.
    m_editor->repaintAll();
    ASSERT_TRUE(m_editor->paintNow());

    auto inside = [this](int row, int col) {
        const wxRect cell = m_editor->cellRect(row, col);
        return m_editor->pixel(cell.x + 4, cell.y + 4);
    };
    EXPECT_EQ(inside(0, 0), wxColour(32, 64, 255));
    EXPECT_EQ(inside(0, 1), wxColour(32, 128, 32));
    EXPECT_EQ(inside(0, 2), wxColour(224, 128, 64));
    // The tooltip fill, which GTK themes may give translucent: then laid over the control's fill.
    const wxColour info = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    const wxColour locked = inside(1, 1);
    if (info.Alpha() == wxALPHA_OPAQUE)
    {
        EXPECT_EQ(locked, info);
    }
    EXPECT_NE(locked, wxColour(32, 64, 255));
    // Painted again over its own image it keeps its colour.
    for (int i = 0; i < 3; ++i)
    {
        m_editor->setCellValue(1, 1, 10.0 * i);
        ASSERT_TRUE(m_editor->paintNow());
    }
    EXPECT_EQ(inside(1, 1), locked);
    EXPECT_EQ(inside(1, 2), m_editor->highlightColour());
}

TEST_F(TableEditorPaintTest, ChangedTextsAreRedUnlessTheChangeIsBelowThePrecision)
{
    // 100 x 100 cells, large enough for solid strokes.
    make(2, 2, 300, 300);
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 50));
    ASSERT_TRUE(m_editor->setCellValue(0, 1, 50));
    m_editor->markCellUnchanged(0, 1);
    ASSERT_TRUE(m_editor->setCellValue(0, 1, 50.04));
    ASSERT_TRUE(m_editor->isCellModified(0, 0));
    ASSERT_FALSE(m_editor->isCellModified(0, 1));
    ASSERT_TRUE(m_editor->paintNow());

    EXPECT_TRUE(anyInCell(0, 0, isPureRed));
    EXPECT_FALSE(anyInCell(0, 1, isPureRed));
    EXPECT_TRUE(anyInCell(0, 1, isDark));
}

TEST_F(TableEditorPaintTest, TheCursorCarriesATwoPixelFrameAndHeadersARaisedOne)
{
    make(3, 4, 200, 160);
    m_editor->placeCursor(1, 2);
    ASSERT_TRUE(m_editor->setCellValue(1, 2, 50));
    ASSERT_TRUE(m_editor->paintNow());

    const wxColour green(32, 128, 32);
    const wxRect cell = m_editor->cellRect(1, 2);
    const int y = cell.y + 5;
    EXPECT_EQ(m_editor->pixel(cell.x, y), *wxBLACK);
    EXPECT_EQ(m_editor->pixel(cell.x + 1, y), *wxBLACK);
    EXPECT_EQ(m_editor->pixel(cell.x + 2, y), green);
    EXPECT_EQ(m_editor->pixel(cell.x + cell.width - 2, y), *wxBLACK);
    EXPECT_EQ(m_editor->pixel(cell.x + cell.width - 3, y), *wxBLACK);
    EXPECT_EQ(m_editor->pixel(cell.x + cell.width - 4, y), green);
    EXPECT_EQ(m_editor->pixel(cell.x + 5, cell.y), *wxBLACK);
    EXPECT_EQ(m_editor->pixel(cell.x + 5, cell.y + 1), *wxBLACK);
    EXPECT_EQ(m_editor->pixel(cell.x + 5, cell.y + 2), green);
    // The grid line on the cell's last pixel column.
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    EXPECT_EQ(m_editor->pixel(cell.x + cell.width - 1, y), shadow);

    // Column header 2: shadow along the top, white inside it, shadow at the bottom and right.
    const wxRect header = m_editor->columnHeaderRect(2);
    const int mid = header.x + 5;
    EXPECT_EQ(m_editor->pixel(mid, header.y), shadow);
    EXPECT_EQ(m_editor->pixel(mid, header.y + 1), *wxWHITE);
    EXPECT_EQ(m_editor->pixel(mid, header.y + header.height - 1), shadow);
    EXPECT_EQ(m_editor->pixel(header.x, header.y + 5), shadow);
    EXPECT_EQ(m_editor->pixel(header.x + 1, header.y + 5), *wxWHITE);
    EXPECT_EQ(m_editor->pixel(header.x + header.width - 1, header.y + 5), shadow);
    // Row header 1 alike.
    const wxRect rowHeader = m_editor->rowHeaderRect(1);
    EXPECT_EQ(m_editor->pixel(rowHeader.x + 5, rowHeader.y), shadow);
    EXPECT_EQ(m_editor->pixel(rowHeader.x + 5, rowHeader.y + 1), *wxWHITE);
    EXPECT_EQ(m_editor->pixel(rowHeader.x + 1, rowHeader.y + 5), *wxWHITE);
}

TEST_F(TableEditorPaintTest, OneChangedCellRepaintsOnlyItselfAndNothingIsErased)
{
    make(3, 4, 200, 160);
    EXPECT_EQ(m_editor->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    // A mark in a cell that no list names survives the partial paints.
    const wxRect untouched = m_editor->cellRect(2, 3);
    m_editor->poke(untouched.x + 4, untouched.y + 4, wxColour(255, 0, 255));

    const unsigned long before = m_editor->fills();
    ASSERT_TRUE(m_editor->setCellValue(0, 1, 50));
    ASSERT_TRUE(m_editor->paintNow());
    EXPECT_EQ(m_editor->fills() - before, 1u);
    const wxRect changed = m_editor->cellRect(0, 1);
    EXPECT_EQ(m_editor->pixel(changed.x + 4, changed.y + 4), wxColour(32, 128, 32));
    EXPECT_EQ(m_editor->pixel(untouched.x + 4, untouched.y + 4), wxColour(255, 0, 255));

    // A paint with nothing listed draws nothing; the kept image is shown again.
    const unsigned long quiet = m_editor->fills();
    ASSERT_TRUE(m_editor->paintNow());
    EXPECT_EQ(m_editor->fills(), quiet);
    EXPECT_EQ(m_editor->pixel(untouched.x + 4, untouched.y + 4), wxColour(255, 0, 255));

    // A cell named twice is painted once.
    ASSERT_TRUE(m_editor->setCellValue(0, 2, 60));
    ASSERT_TRUE(m_editor->setCellValue(0, 2, 70));
    const unsigned long twice = m_editor->fills();
    ASSERT_TRUE(m_editor->paintNow());
    EXPECT_EQ(m_editor->fills() - twice, 1u);

    // A full repaint paints every cell and clears the mark.
    m_editor->setColAxisValues(QuorMatrix<double>(1, 4, 100.0));
    const unsigned long all = m_editor->fills();
    ASSERT_TRUE(m_editor->paintNow());
    EXPECT_EQ(m_editor->fills() - all, 12u);
    EXPECT_EQ(m_editor->pixel(untouched.x + 4, untouched.y + 4), wxColour(32, 64, 255));
}

TEST_F(TableEditorPaintTest, HelpWithoutBindingsIsAnEmptyFrameInTheMiddle)
{
    // A profile of the tree's own that binds nothing, in place of the built-in keys.
    wxHotKeyManager::setProfile("QUORTableEditor", {});
    make(3, 4, 200, 160);
    m_editor->showHelp(true);
    ASSERT_TRUE(m_editor->paintNow());
    // Ten paddings and six borders of 2 across, six and six down, and the covering pixel.
    ASSERT_EQ(m_editor->helpSize(), wxSize(33, 25));
    const int left = (200 - 33) / 2;
    const int top = (160 - 25) / 2;
    // Translucent white inside (the outline lies just outside the card's pixels).
    const wxColour inside = m_editor->pixel(left + 16, top + 12);
    EXPECT_GT(inside.Red(), 140);
    EXPECT_GT(inside.Green(), 140);
    // Outside the overlay the cells are untouched.
    EXPECT_EQ(m_editor->pixel(left - 6, top + 13), wxColour(32, 64, 255));
}

TEST_F(TableEditorPaintTest, HelpSizeFollowsTheBindingsAndIsRebuiltAfterAResize)
{
    std::vector<wxHotKeyManager::Binding> bindings;
    for (int i = 0; i < 10; ++i)
        bindings.push_back({wxString::Format("Ctrl+%c", 'A' + i), wxString::Format("CMD_%d", i),
                            wxString::Format("Command number %d", 9 - i)});
    bindings.push_back({"Shift+Page Down", "CMD_LONG", "Longest title of them all"});
    wxHotKeyManager::setProfile("QUORTableEditor", bindings);
    DirHelper::init(TestPaths::programDir());
    const int count = int(bindings.size());

    // The graphs' card: text 12 high, widest title and key beside each other.
    wxAgg2 measure(10, 10, wxColour(0, 0, 0, 0));
    measure.setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", 12, 0, 0);
    double w1 = 0;
    double w2 = 0;
    for (const auto& b : bindings)
    {
        w1 = std::max(w1, measure.getTextExtent(b.title, 0, 0, 0).width);
        w2 = std::max(w2, measure.getTextExtent(b.keys, 0, 0, 0).width);
    }
    EXPECT_GT(w1, w2);
    // Rows 1.15 lines apart, each inside the card.
    const wxSize expected = wxRealRect(0, 0, w1 + w2 + 32, count * 12 * 1.15 + 24).GetEnclosingRect().GetSize();

    make(3, 4, 400, 140);
    m_editor->showHelp(true);
    ASSERT_TRUE(m_editor->paintNow());
    EXPECT_EQ(m_editor->helpSize(), expected);

    // Resized while shown: rebuilt by the next paint, the same card at any height.
    for (int height : {120, 60, 600})
    {
        m_editor->SetSize(0, 0, 400, height);
        EventPump::forMs(20);
        ASSERT_TRUE(m_editor->paintNow());
        EXPECT_EQ(m_editor->helpSize(), expected) << height;
    }

    // Resized while hidden: the old overlay is kept for the next showing.
    m_editor->showHelp(false);
    ASSERT_TRUE(m_editor->paintNow());
    const wxBitmap* kept = m_editor->helpBitmap();
    m_editor->SetSize(0, 0, 400, 140);
    EventPump::forMs(20);
    ASSERT_TRUE(m_editor->paintNow());
    m_editor->showHelp(true);
    ASSERT_TRUE(m_editor->paintNow());
    EXPECT_EQ(m_editor->helpBitmap(), kept);
    EXPECT_EQ(m_editor->helpSize(), expected);
}

TEST(TableEditorHelpFontSize, IsHeldBetweenFiveAndNineAndAHalf)
{
    const struct
    {
        int height;
        int count;
        double size;
    } cases[] = {{300, 10, 9.5}, {100, 20, 5.0}, {150, 10, (150 - 22) / 10.0 / 1.6}, {22, 10, 5.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(QUORTableEditor::helpFontSize(c.height, c.count, 10, 1.6), c.size) << c.height;
}
