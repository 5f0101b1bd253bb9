/*
 * Checks a 3D table view through a probe that exposes its mapping, vertices, cursor, selection and
 * mark. Each fixture test gets a new view on a shown panel, and most begin with fill, which sets
 * size, axes and values. The axis ends give a scale and an offset per axis, while cell values
 * become vertex heights. Table rows and cursor rows count from opposite ends, so in a three-row
 * table the cell at table row 0 is at cursor row 2.
 */
#include "TableEditor3DProbe.h"
#include "TableEditor3DAxes.h"

#include "foundation/common/QuorMatrix.h"

#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Column axis 500..2000, row axis 100, 80, 60 (table row 0 largest), values 10 * row + col.
class TableEditor3DTest : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the view is built on m_panel. As a child window the
        // view is destroyed by its parent, so the fixture never deletes it.
        ShownPanelTest::SetUp();
        m_view = new TableEditor3DProbe(m_panel, wxSize(400, 250));
        show();
    }

    void fill(TableEditor3DProbe& view)
    {
        // The size has to come first: setSurfaceSize flattens the surface, so heights written
        // before it would be lost.
        view.setSurfaceSize(3, 4);
        setStepAxes(view, 3, 4, 100.0, 20.0);
        QuorMatrix<double> values(3, 4, 0.0);
        // Row and column can be read back from a value, which exposes swapped indices: cell (1, 2)
        // holds 12 and cell (2, 1) holds 21.
        for (unsigned r = 0; r < 3; ++r)
            for (unsigned c = 0; c < 4; ++c)
                values.setValue(r, c, 10.0 * r + c);
        view.setCellValues(values);
    }

    TableEditor3DProbe* m_view = nullptr;
};

TEST_F(TableEditor3DTest, StartsWithTheDefaultViewAndLimits)
{
    EXPECT_DOUBLE_EQ(-0.645772, m_view->rotationX());
    EXPECT_DOUBLE_EQ(5.67232, m_view->rotationY());
    EXPECT_DOUBLE_EQ(0.0, m_view->cameraEye().x);
    EXPECT_DOUBLE_EQ(0.1, m_view->cameraEye().y);
    EXPECT_DOUBLE_EQ(1.5, m_view->cameraEye().z);
    EXPECT_DOUBLE_EQ(1.0, m_view->zoom());
    EXPECT_FALSE(m_view->axesShown());
    EXPECT_DOUBLE_EQ(1.0, m_view->smallStep());
    EXPECT_DOUBLE_EQ(10.0, m_view->largeStep());
    EXPECT_DOUBLE_EQ(0.0, m_view->getMinValue());
    EXPECT_DOUBLE_EQ(1.0, m_view->getMaxValue());
    EXPECT_EQ(0, m_view->getRowCount());
    EXPECT_EQ(0, m_view->getColumnCount());
    // The probe reports the class name of the view itself, the same string the last test passes to
    // wxCreateDynamicObject.
    EXPECT_EQ(wxString("TableEditor3D"), wxString(m_view->GetClassInfo()->GetClassName()));
}

// x = 500 / 2000, z = 100 / 100, and the mapping that stretches both axes over 0..1:
// scale x = 2000 / 1500, offset x = 0.25, scale z = 100 / 40, offset z = 60 / 100.
TEST_F(TableEditor3DTest, CellVerticesScaleByTheAxisEnds)
{
    fill(*m_view);
    const Point4D* v = m_view->surface()->getVertex(0, 0);
    // Vertices hold the unstretched position. Taking off the offset and then scaling gives the
    // ends of the range: (0.25 - 0.25) * 4/3 = 0 and (1 - 0.25) * 4/3 = 1 for x, (0.6 - 0.6) * 2.5
    // = 0 and (1 - 0.6) * 2.5 = 1 for z.
    EXPECT_DOUBLE_EQ(0.25, v->x);
    EXPECT_DOUBLE_EQ(0.0, v->y);
    EXPECT_DOUBLE_EQ(1.0, v->z);
    EXPECT_DOUBLE_EQ(1.0, v->w);
    const Point4D* last = m_view->surface()->getVertex(2, 3);
    EXPECT_DOUBLE_EQ(1.0, last->x);
    // The height is the raw cell value, 10 * 2 + 3; the vertical scale is kept apart from the
    // vertex.
    EXPECT_DOUBLE_EQ(23.0, last->y);
    EXPECT_DOUBLE_EQ(0.6, last->z);
    EXPECT_DOUBLE_EQ(2000.0 / 1500.0, m_view->scale().x);
    EXPECT_DOUBLE_EQ(0.25, m_view->offset().x);
    EXPECT_DOUBLE_EQ(2.5, m_view->scale().z);
    EXPECT_DOUBLE_EQ(0.6, m_view->offset().z);
    EXPECT_DOUBLE_EQ(12.0, m_view->getCellValue(1, 2));
}

TEST_F(TableEditor3DTest, ZeroAndEqualAxisEndsAvoidTheDivision)
{
    // No axis value is set, so neither the last column value nor the span between the ends can
    // serve as a divisor. Positions fall back to 0 and scales to 1, yet the cell value still
    // arrives as the height.
    m_view->setSurfaceSize(2, 2);
    m_view->setCellValue(0, 0, 5.0);
    const Point4D* v = m_view->surface()->getVertex(0, 0);
    EXPECT_DOUBLE_EQ(0.0, v->x);
    EXPECT_DOUBLE_EQ(5.0, v->y);
    EXPECT_DOUBLE_EQ(0.0, v->z);
    EXPECT_DOUBLE_EQ(1.0, m_view->scale().x);
    EXPECT_DOUBLE_EQ(1.0, m_view->scale().z);
    EXPECT_DOUBLE_EQ(0.0, m_view->offset().x);
}

struct LineCase
{
    int rows;
    int cols;
};

class TableEditor3DLineTest : public TableEditor3DTest, public ::testing::WithParamInterface<LineCase>
{
};

// A single row or column collapses the surface into one point and leaves the mapping alone.
TEST_P(TableEditor3DLineTest, EveryVertexStaysAtTheOrigin)
{
    const LineCase& c = GetParam();
    m_view->setSurfaceSize(c.rows, c.cols);
    // The longer axis gets distinct ends, 100 to 500 for five columns, so it is the single row or
    // column, not equal ends, that causes the collapse.
    for (int i = 0; i < c.cols; ++i)
        m_view->setColumnValue(i, 100.0 * (i + 1));
    for (int i = 0; i < c.rows; ++i)
        m_view->setRowValue(i, 100.0 - i);
    for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.cols; ++col)
            m_view->setCellValue(r, col, 7.0);
    ASSERT_EQ(size_t(c.rows * c.cols), m_view->surface()->getVertices().size());
    for (const Point4D* v : m_view->surface()->getVertices())
    {
        // Exact comparison is intended. Even the height stays 0 although each cell was given 7.
        EXPECT_EQ(0.0, v->x);
        EXPECT_EQ(0.0, v->y);
        EXPECT_EQ(0.0, v->z);
        EXPECT_EQ(1.0, v->w);
    }
    EXPECT_DOUBLE_EQ(1.0, m_view->scale().x);
    EXPECT_DOUBLE_EQ(0.0, m_view->offset().z);
}

INSTANTIATE_TEST_SUITE_P(Lines, TableEditor3DLineTest, ::testing::Values(LineCase{1, 5}, LineCase{5, 1}));

TEST_F(TableEditor3DTest, ValueRangeSetsTheVerticalScaleAndTheFloor)
{
    fill(*m_view);
    m_view->setMinValue(10.0);
    m_view->setMaxValue(13.0);
    EXPECT_DOUBLE_EQ(0.5, m_view->scale().y);
    EXPECT_DOUBLE_EQ(10.0, m_view->offset().y);
    EXPECT_DOUBLE_EQ(10.0, m_view->surface()->getFloor());
    // Equal limits leave a span of zero, and the scale falls back to 1 instead of dividing by it.
    m_view->setMaxValue(10.0);
    EXPECT_DOUBLE_EQ(1.0, m_view->scale().y);
}

TEST_F(TableEditor3DTest, SurfaceSizeFlattensTheSurfaceAndClampsToTheMatrixLimit)
{
    fill(*m_view);
    m_view->setMinValue(-5.0);
    m_view->setSurfaceSize(2, 3);
    EXPECT_EQ(2, m_view->getRowCount());
    EXPECT_EQ(3, m_view->getColumnCount());
    // A new size also resets the floor, which otherwise follows the minimum, here -5.
    EXPECT_DOUBLE_EQ(0.0, m_view->surface()->getFloor());
    // Six cells give ten vertices, so the surface holds more points than cells, and the extra ones
    // must be flat too. A single row or column has exactly one vertex per cell.
    ASSERT_EQ(10u, m_view->surface()->getVertices().size());
    for (const Point4D* v : m_view->surface()->getVertices())
        EXPECT_EQ(0.0, v->y);
    // Values and axes keep their grid places.
    EXPECT_DOUBLE_EQ(12.0, m_view->getCellValue(1, 2));
    EXPECT_EQ(3u, m_view->getColAxisValues()->getColumns());

    // Both ends of the clamp at once: 40 rows become 32 and 0 columns become 1.
    m_view->setSurfaceSize(40, 0);
    EXPECT_EQ(32, m_view->getRowCount());
    EXPECT_EQ(1, m_view->getColumnCount());
    EXPECT_EQ(32u, m_view->surface()->getVertices().size());
}

struct MarkCase
{
    double x;
    double y;
    double storedX;
    double storedY;
};

class TableEditor3DMarkTest : public TableEditor3DTest, public ::testing::WithParamInterface<MarkCase>
{
};

// Above the last column value the mark stops one unit short of it; rows clamp exactly.
TEST_P(TableEditor3DMarkTest, ClampsIntoTheAxes)
{
    fill(*m_view);
    const MarkCase& c = GetParam();
    m_view->setMarkXY(c.x, c.y);
    EXPECT_DOUBLE_EQ(c.storedX, m_view->markX());
    EXPECT_DOUBLE_EQ(c.storedY, m_view->markY());
}

// 2500 lies above 2000 and is stored as 1999, but 2000 itself is not above the end and stays.
// Below the axes, 100 rises to 500 and 10 to 60; 1250 and 90 lie inside and pass unchanged.
INSTANTIATE_TEST_SUITE_P(Points, TableEditor3DMarkTest,
                         ::testing::Values(MarkCase{2500, 150, 1999, 100}, MarkCase{100, 10, 500, 60},
                                           MarkCase{2000, 60, 2000, 60}, MarkCase{1250, 90, 1250, 90}));

TEST_F(TableEditor3DTest, AxisValuesReadTruncatedTowardZero)
{
    fill(*m_view);
    m_view->setColumnValue(0, 2.9);
    m_view->setColumnValue(1, -2.9);
    m_view->setRowValue(0, -7.5);
    EXPECT_EQ(2, m_view->getColumnValue(0));
    // Truncation, not rounding down: -2.9 reads as -2, where a floor would give -3. The stored
    // double keeps its fraction, as the last check shows.
    EXPECT_EQ(-2, m_view->getColumnValue(1));
    EXPECT_EQ(-7, m_view->getRowValue(0));
    EXPECT_DOUBLE_EQ(2.9, m_view->getColAxisValues()->getValue(0u));
}

TEST_F(TableEditor3DTest, AxesAreTheViewsOwnObjects)
{
    fill(*m_view);
    EXPECT_EQ(m_view->getColAxisValues(), m_view->getColAxisValues());
    EXPECT_EQ(m_view->getRowAxisValues(), m_view->getRowAxisValues());
    EXPECT_DOUBLE_EQ(80.0, m_view->getRowAxisValues()->getValue(1u));
}

TEST_F(TableEditor3DTest, KeepsNoAcceptedCopies)
{
    fill(*m_view);
    // Accepting has no effect on this view: with no accepted values to compare against, cells and
    // axis values go on reporting themselves as modified.
    m_view->acceptAllCells();
    m_view->markCellUnchanged(0, 0);
    EXPECT_TRUE(m_view->isCellModified(0, 0));
    EXPECT_TRUE(m_view->hasModifiedCells());
    EXPECT_TRUE(m_view->isColAxisValueModified(0));
    EXPECT_TRUE(m_view->isRowAxisValueModified(0));
    EXPECT_TRUE(m_view->setDigits(0, -1));
    EXPECT_TRUE(m_view->setSmallStep(0.0));
    EXPECT_DOUBLE_EQ(0.0, m_view->smallStep());

    // The call reports success but resizes nothing; the dimensions come from setSurfaceSize.
    EXPECT_TRUE(m_view->setTableSize(5, 6));
    EXPECT_EQ(3, m_view->getRowCount());
    EXPECT_EQ(4, m_view->getColumnCount());
    EXPECT_DOUBLE_EQ(23.0, m_view->getCellValue(2, 3));
}

TEST_F(TableEditor3DTest, LabelDigitsMakeWidthFiveFormats)
{
    m_view->setColLabelDigits(2);
    EXPECT_EQ("%5.2f", m_view->colLabelFormat());
}

TEST_F(TableEditor3DTest, MovingTheCursorCountsRowsFromTheLastAndRefreshes)
{
    fill(*m_view);
    m_view->select(1, 1);
    // Cleared after the set-up calls so that only repaints caused by the move are counted.
    m_view->refreshes = 0;
    // The position is {column, table row}. Table row 0 of three becomes cursor row 3 - 1 - 0 = 2.
    int cell[2] = {2, 0};
    m_view->moveCursorToPosition(cell);
    EXPECT_EQ(2u, m_view->cursorCol());
    EXPECT_EQ(2u, m_view->cursorRow());
    EXPECT_EQ(1, m_view->refreshes);
    EXPECT_FALSE(m_view->selectionActive());
    EXPECT_EQ(0, m_view->selected(1, 1));
    EXPECT_EQ(-1, m_view->anchorRow());
}

struct StayCase
{
    int col;
    int row;
};

class TableEditor3DStayTest : public TableEditor3DTest, public ::testing::WithParamInterface<StayCase>
{
};

// The cases cover the cursor's own cell, then one step past each end: column 4 of 4, row 3 of 3,
// and -1 for both. The surviving selection shows that the move is rejected before anything is
// cleared.
TEST_P(TableEditor3DStayTest, CursorCellOrOutsideChangesNothing)
{
    fill(*m_view);
    m_view->placeCursor(0, 1);
    m_view->select(1, 1);
    m_view->refreshes = 0;
    int cell[2] = {GetParam().col, GetParam().row};
    m_view->moveCursorToPosition(cell);
    EXPECT_EQ(0, m_view->refreshes);
    EXPECT_EQ(0u, m_view->cursorRow());
    EXPECT_EQ(1u, m_view->cursorCol());
    EXPECT_TRUE(m_view->selectionActive());
}

// The cursor's own cell is table row 2 (cursor row 0), column 1.
INSTANTIATE_TEST_SUITE_P(Cells, TableEditor3DStayTest,
                         ::testing::Values(StayCase{1, 2}, StayCase{4, 0}, StayCase{0, 3}, StayCase{-1, 0},
                                           StayCase{0, -1}));

TEST_F(TableEditor3DTest, FollowLoadWithFollowOffDoesNothing)
{
    fill(*m_view);
    // With follow on, this mark would take the cursor to column 3 and cursor row 2, so a cursor
    // still at 0, 0 proves that nothing moved.
    m_view->setMarkXY(1900, 95);
    m_view->select(0, 0);
    m_view->followLoad();
    EXPECT_EQ(0u, m_view->cursorRow());
    EXPECT_EQ(0u, m_view->cursorCol());
    EXPECT_TRUE(m_view->selectionActive());
}

struct FollowCase
{
    double x;
    double y;
    unsigned col;
    unsigned tableRow;
};

class TableEditor3DFollowTest : public TableEditor3DTest, public ::testing::WithParamInterface<FollowCase>
{
};

// The nearest cell; an exact mean goes to the smaller axis value. A mark at the last column
// value lies in the last column segment.
TEST_P(TableEditor3DFollowTest, FollowLoadPutsTheCursorOnTheNearestCell)
{
    fill(*m_view);
    const FollowCase& c = GetParam();
    m_view->setFollow(true);
    m_view->select(0, 0);
    m_view->setMarkXY(c.x, c.y);
    m_view->refreshes = 0;
    m_view->followLoad();
    EXPECT_EQ(c.col, m_view->cursorCol());
    // The case names a table row; with three rows the cursor row is 2 minus it.
    EXPECT_EQ(2u - c.tableRow, m_view->cursorRow());
    EXPECT_FALSE(m_view->selectionActive());
    // Unlike moveCursorToPosition, followLoad moves the cursor and drops the selection without
    // asking for a repaint.
    EXPECT_EQ(0, m_view->refreshes);
}

// 1250 is midway between 1000 and 1500 and goes to column 1; 90 is midway between 100 and 80 and
// goes to the 80 in row 1. Just past the middle, 1260 and 91 go to column 2 and row 0.
INSTANTIATE_TEST_SUITE_P(Points, TableEditor3DFollowTest,
                         ::testing::Values(FollowCase{1900, 95, 3, 0}, FollowCase{1250, 90, 1, 1},
                                           FollowCase{1260, 91, 2, 0}, FollowCase{2000, 60, 3, 2},
                                           FollowCase{500, 100, 0, 0}));

TEST_F(TableEditor3DTest, EmptyViewByClassNameHasNoSurface)
{
    // Built through wxWidgets' run-time class information, without a parent window, so the
    // unique_ptr has to own it.
    std::unique_ptr<wxObject> empty(wxCreateDynamicObject("TableEditor3D"));
    ASSERT_NE(nullptr, empty);
    auto* view = dynamic_cast<TableEditor3D*>(empty.get());
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, view->getRowCount());
    view->setSurfaceSize(2, 2);
    // Cell values must be stored and read back even when there is no surface to update.
    view->setCellValue(0, 0, 1.0);
    EXPECT_DOUBLE_EQ(1.0, view->getCellValue(0, 0));
}
}
