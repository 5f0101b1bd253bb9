#include "tuning/tables/QUORTableEditor.h"

#include "support/ShownPanelTest.h"
#include "support/TestPaths.h"

#include "LargeTableValues.h"
#include "NoEditMode.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <string>

namespace
{
// The editor's kept image as its paints leave it, drawn straight into it.
class ImagedEditor : public QUORTableEditor
{
public:
    using QUORTableEditor::QUORTableEditor;
    void paintAll()
    {
        m_repaintAll = true;
        paintIntoBuffer();
    }
    void paintListed() { paintIntoBuffer(); }
    void placeCursor(int row, int column)
    {
        m_cursorRow = row;
        m_cursorCol = column;
    }
    void scrollTo(int firstRow, int firstColumn)
    {
        m_firstRow = firstRow;
        m_firstCol = firstColumn;
    }
    void showHelp() { m_helpShown = true; }
    wxImage image() const { return m_bufferBitmap->ConvertToImage(); }
};

struct GridCase
{
    const char* name;
    wxSize client;
};

// The benchmarks' large table with a highlighted block, locked and changed cells, the cursor
// and the operating point. Both sizes split the window unevenly into cells, one of them in
// fractions of a pixel.
class TableEditorImageTest : public ShownPanelTest, public ::testing::WithParamInterface<GridCase>
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        m_editor = new ImagedEditor(m_panel, &m_editManager);
        m_editor->setTableSize(kLargeTableSize, kLargeTableSize);
        fillLargeTable(*m_editor);
        m_editor->acceptAllCells();
        m_editor->setCellValue(3, 4, 7.5);
        m_editor->setCellValue(20, 30, 150);
        m_editor->setColumnValue(6, 2100);
        m_editor->setRowValue(9, 147);
        m_editor->highlightRange(10, 12, 14, 18);
        m_editor->lockCell(2, 2);
        m_editor->lockCell(11, 13);
        m_editor->placeCursor(5, 7);
        const wxSize client = GetParam().client;
        m_frame->SetClientSize(client.x + 40, client.y + 40);
        m_editor->SetSize(0, 0, client.x, client.y);
        show();
        ASSERT_EQ(m_editor->GetClientSize(), client);
        m_editor->paintAll();
        m_editor->setMarkPoint(120.0, 1900.0);
        m_editor->paintAll();
    }

    std::string referencePath(const char* step) const
    {
        return std::string(TestPaths::dataDir()) + "/editors/table_grid/" + GetParam().name + "_" + step + ".png";
    }
    // Pixels that differ between two pictures, with the first of them.
    static ::testing::AssertionResult samePixels(const wxImage& painted, const wxImage& expected)
    {
        if (expected.GetSize() != painted.GetSize())
            return ::testing::AssertionFailure() << "size " << painted.GetWidth() << "x" << painted.GetHeight();
        const unsigned char* a = painted.GetData();
        const unsigned char* b = expected.GetData();
        long differing = 0;
        int firstX = -1;
        int firstY = -1;
        for (int y = 0; y < painted.GetHeight(); ++y)
            for (int x = 0; x < painted.GetWidth(); ++x)
            {
                const size_t at = 3 * (size_t(y) * size_t(painted.GetWidth()) + size_t(x));
                if (a[at] == b[at] && a[at + 1] == b[at + 1] && a[at + 2] == b[at + 2])
                    continue;
                if (differing++ == 0)
                {
                    firstX = x;
                    firstY = y;
                }
            }
        if (differing == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << firstX << ","
                                             << firstY;
    }
    ::testing::AssertionResult matchesReference(const char* step) const
    {
        const wxImage painted = m_editor->image();
        wxImage reference;
        if (!reference.LoadFile(referencePath(step), wxBITMAP_TYPE_PNG))
            return ::testing::AssertionFailure() << "no reference picture " << referencePath(step);
        return samePixels(painted, reference);
    }
    // What the paints so far left is what a paint of everything shows.
    ::testing::AssertionResult matchesFullRepaint() const
    {
        const wxImage painted = m_editor->image();
        m_editor->paintAll();
        return samePixels(painted, m_editor->image());
    }
    // The operating point swept across the table, each point painted as it comes; now and
    // then the picture is checked against a paint of everything.
    void sweepMarker()
    {
        double x = 600;
        double step = 173.3;
        double y = 190;
        double rise = -7.7;
        for (int i = 0; i < 120; ++i)
        {
            x += step;
            if (x > 8000 || x < 600)
                step = -step;
            y += rise;
            if (y < 20 || y > 195)
                rise = -rise;
            m_editor->setMarkPoint(y, x);
            m_editor->paintListed();
            if (i % 15 == 14)
            {
                ASSERT_TRUE(matchesFullRepaint()) << "after point " << i;
            }
        }
    }

    NoEditMode m_editManager;
    ImagedEditor* m_editor = nullptr;
};
} // namespace

TEST_P(TableEditorImageTest, PaintsAsTheReferencePicturesAndPartialPaintsAsAFullOne)
{
    EXPECT_TRUE(matchesReference("full"));
    sweepMarker();

    // Edits between paints: cells under and beside the marker, a corner cell, a header value,
    // the cursor moved, the marker moved onto the edge of the table.
    m_editor->setCellValue(12, 14, 3.25);
    m_editor->setCellValue(0, 31, 199);
    m_editor->setRowValue(0, 201);
    m_editor->moveCursor(1, 0);
    m_editor->setMarkPoint(60.0, 4400.0);
    m_editor->paintListed();
    EXPECT_TRUE(matchesFullRepaint());
    m_editor->setMarkPoint(300.0, 100.0);
    m_editor->paintListed();
    EXPECT_TRUE(matchesFullRepaint());
    EXPECT_TRUE(matchesReference("edited"));

    // A cleared point leaves no marker behind.
    m_editor->clearMarkPoint();
    m_editor->paintListed();
    EXPECT_TRUE(matchesFullRepaint());
}

// Scrolled, cells lie under the header bands and lines are held to the cell area; the help card
// lies over everything.
TEST_P(TableEditorImageTest, PartialPaintsOfAScrolledGridUnderTheHelpAsAFullOne)
{
    // Over cells of a fraction of a pixel a text can lie on a grid line; under the marker it
    // is drawn over the line, elsewhere from its kept image, so a marker that moves on after
    // a full paint must repaint the texts it leaves.
    m_editor->scrollTo(3, 5);
    m_editor->showHelp();
    m_editor->paintAll();
    sweepMarker();
    m_editor->setCellValue(3, 5, 150);
    m_editor->setCellValue(16, 20, 1);
    m_editor->paintListed();
    EXPECT_TRUE(matchesFullRepaint());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableEditorImageTest,
                         ::testing::Values(GridCase{"even", wxSize(858, 726)}, GridCase{"fraction", wxSize(803, 695)}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });
