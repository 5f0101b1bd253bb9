/*
 * Drives a 3D table widget through its gauge adapter and pins down that it keeps no table data:
 * writes to cells, axes and range leave zero, null or false behind, while the two step sizes are
 * kept. The fixture builds the adapter on the inherited frame and takes the wrapped widget out of
 * it, so a test can address either one. The last test paints before and after a live value and
 * expects the same black picture.
 */
#include "tuning/tables/QuorOpenGLTable3D.h"

#include "viewers/gauges/QuorOpenGLWidget.h"

#include "viewers/gauges/GLWidgetFixture.h"

#include <limits>

namespace
{
using TableAdapter = QuorOpenGLWidget<QuorOpenGLTable3D>;

class GLTable3DTest : public GLWidgetFixture
{
protected:
    void SetUp() override
    {
        GLWidgetFixture::SetUp();
        GaugeProperties properties = record(160, 120);
        m_adapter = new TableAdapter(m_frame, wxID_ANY, &m_groups, m_descriptors, properties);
        m_table = dynamic_cast<QuorOpenGLTable3D*>(m_adapter->getWrappedWidget());
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use m_table
        // without a null check.
        ASSERT_NE(m_table, nullptr);
    }

    TableAdapter* m_adapter = nullptr;
    QuorOpenGLTable3D* m_table = nullptr;
};
} // namespace

TEST_F(GLTable3DTest, AnswersAnEmptyTableWhateverItIsGiven)
{
    const double big = std::numeric_limits<double>::max();
    // An ordinary first cell, negative indices and a row far past any table, with the largest
    // doubles of both signs as values.
    const struct
    {
        int row;
        int col;
        double value;
    } cells[] = {{0, 0, 1.5}, {-1, -7, -big}, {1000, 3, big}};
    for (const auto& c : cells)
    {
        SCOPED_TRACE(c.row);
        // A value it cannot keep is reported as not taken.
        TableEditorIF* table = m_table;
        EXPECT_FALSE(table->setCellValue(c.row, c.col, c.value));
        EXPECT_EQ(table->getCellValue(c.row, c.col), 0.0);
        // Each index goes in both as a row and as a column, so the second pass also tries row -7
        // and column -1.
        EXPECT_FALSE(table->setColumnValue(c.row, c.value));
        EXPECT_FALSE(table->setRowValue(c.col, c.value));
        EXPECT_FALSE(table->setRowValue(c.row, c.value));
        EXPECT_FALSE(table->setColumnValue(c.col, c.value));
        EXPECT_EQ(table->getColumnValue(c.row), 0);
        EXPECT_EQ(table->getRowValue(c.col), 0);
        EXPECT_EQ(table->getRowValue(c.row), 0);
        EXPECT_EQ(table->getColumnValue(c.col), 0);
        EXPECT_FALSE(table->isCellModified(c.row, c.col));
        EXPECT_FALSE(table->isRowAxisValueModified(c.row));
        EXPECT_FALSE(table->isColAxisValueModified(c.col));
    }
    EXPECT_FALSE(m_table->setTableSize(16, 16));
    m_table->setSurfaceSize(12, 8);
    EXPECT_EQ(m_table->getRowCount(), 0);
    EXPECT_EQ(m_table->getColumnCount(), 0);
    EXPECT_FALSE(m_table->setDigits(5, 2));
    EXPECT_FALSE(m_table->hasModifiedCells());
    EXPECT_EQ(m_table->getColAxisValues(), nullptr);
    EXPECT_EQ(m_table->getRowAxisValues(), nullptr);
    m_table->setMinValue(-10);
    m_table->setMaxValue(10);
    m_table->setColAxisMax(6000);
    // The limits just set read back as zero: the setters are accepted silently but nothing is
    // stored.
    EXPECT_EQ(m_table->getMinValue(), 0.0);
    EXPECT_EQ(m_table->getMaxValue(), 0.0);
    EXPECT_EQ(m_table->getColAxisMax(), 0.0);
    EXPECT_EQ(m_table->getRowAxisMin(), 0.0);
}

TEST_F(GLTable3DTest, StepsAreKeptWhateverTheirSign)
{
    for (double step : {0.0, -2.5, 0.1})
    {
        EXPECT_TRUE(m_table->setSmallStep(step));
        EXPECT_TRUE(m_table->setLargeStep(step * 10));
        // Exact comparison on purpose: a step must come back unrounded and unclamped, -2.5 giving
        // a large step of -25.
        EXPECT_EQ(m_table->getSmallStep(), step);
        EXPECT_EQ(m_table->getLargeStep(), step * 10);
    }
}

TEST_F(GLTable3DTest, ShapesAreEmptyAndALiveValueChangesNothingOnScreen)
{
    EXPECT_TRUE(m_adapter->GetShape().IsEmpty());
    EXPECT_TRUE(m_adapter->GetBorderRegion().IsEmpty());
    EXPECT_EQ(m_table->GetName(), "GLCanvas3D");
    ASSERT_TRUE(showCanvas(m_adapter, m_table));
    EXPECT_EQ(m_table->GetSize(), m_adapter->GetClientSize());
    const wxImage before = paint(m_table);
    ASSERT_TRUE(before.IsOk());
    m_adapter->SetValue(1234.0);
    m_adapter->updateWidget();
    m_adapter->RedrawWidget();
    const wxImage after = paint(m_table);
    ASSERT_TRUE(after.IsOk());
    EXPECT_EQ(m_adapter->getValue(), 0.0);
    // Counts the pixels with any non-zero channel; zero means a wholly black canvas.
    int lit = 0;
    for (int y = 0; y < after.GetHeight(); ++y)
        for (int x = 0; x < after.GetWidth(); ++x)
            lit += after.GetRed(x, y) + after.GetGreen(x, y) + after.GetBlue(x, y) != 0 ? 1 : 0;
    EXPECT_EQ(lit, 0);
    // wxImage holds three bytes per pixel, hence the factor 3; the cast makes the product a size_t
    // before it can overflow an int.
    EXPECT_EQ(memcmp(before.GetData(), after.GetData(), size_t(after.GetWidth()) * after.GetHeight() * 3), 0);
}
