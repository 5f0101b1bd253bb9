/*
 * Checks the removal of one row from a grid bag sizer, named by its number or by a window in it,
 * after which the rows below move up by one. The fixture lays out six labels and keeps the y of
 * each row, so that tests can compare sizer positions as well as places on screen. With the flag
 * true the row's windows are destroyed; with false they only leave the sizer and remain children
 * of the panel.
 */
#include "toolkit/bitmapcanvas/wxGridBagSizerHelper.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <vector>

namespace
{
// A form of three rows by two columns of labels, laid out in a shown frame.
class GridBagFixture : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        m_sizer = new wxGridBagSizer(4, 4);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
            {
                m_cells[r][c] = new wxStaticText(m_panel, wxID_ANY, wxString::Format("r%ic%i", r, c));
                m_sizer->Add(m_cells[r][c], wxGBPosition(r, c));
            }
        m_panel->SetSizer(m_sizer);
        show();
        layout();
        // Positions are real only after the layout above, so the reference values are read last.
        for (int r = 0; r < 3; ++r)
            m_rowY[r] = m_cells[r][0]->GetPosition().y;
    }
    void layout()
    {
        m_panel->Layout();
        EventPump::forMs(20);
    }
    wxGBPosition posOf(wxWindow* w) { return m_sizer->GetItemPosition(w); }
    // Compares addresses and never follows w, so it may be asked about a window that has already
    // been destroyed.
    bool isChild(wxWindow* w)
    {
        for (wxWindow* child : m_panel->GetChildren())
            if (child == w)
                return true;
        return false;
    }

    wxGridBagSizer* m_sizer = nullptr;
    wxStaticText* m_cells[3][2] = {};
    int m_rowY[3] = {};
};
}

TEST_F(GridBagFixture, RemovingAMiddleRowDeletesItsWindowsAndClosesTheGap)
{
    wxWindow* removed[] = {m_cells[1][0], m_cells[1][1]};
    EXPECT_TRUE(wxGridBagSizerHelper::RemoveRow(m_sizer, 1, true));
    for (wxWindow* w : removed)
        EXPECT_FALSE(isChild(w));
    EXPECT_EQ(posOf(m_cells[0][0]), wxGBPosition(0, 0));
    EXPECT_EQ(posOf(m_cells[2][0]), wxGBPosition(1, 0));
    EXPECT_EQ(posOf(m_cells[2][1]), wxGBPosition(1, 1));
    // Six labels less the two of the removed row.
    EXPECT_EQ(m_sizer->GetItemCount(), 4u);

    layout();
    // On screen the former third row now stands where the second was.
    EXPECT_EQ(m_cells[2][0]->GetPosition().y, m_rowY[1]);
    EXPECT_EQ(m_cells[2][1]->GetPosition().y, m_rowY[1]);
    EXPECT_EQ(m_cells[0][0]->GetPosition().y, m_rowY[0]);
}

TEST_F(GridBagFixture, RemovingTheLastRowMovesNothing)
{
    EXPECT_TRUE(wxGridBagSizerHelper::RemoveRow(m_sizer, 2, true));
    EXPECT_EQ(m_sizer->GetItemCount(), 4u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(posOf(m_cells[r][c]), wxGBPosition(r, c));
}

TEST_F(GridBagFixture, WithoutTheDeleteFlagTheWindowsOfTheRowStayAliveForReuse)
{
    wxStaticText* kept = m_cells[0][1];
    EXPECT_TRUE(wxGridBagSizerHelper::RemoveRowOfWindow(m_sizer, kept, false));
    EXPECT_TRUE(isChild(kept));
    EXPECT_TRUE(isChild(m_cells[0][0]));
    EXPECT_EQ(m_sizer->FindItem(kept), nullptr);
    // Row 0 is gone, so row 1 became 0 and row 2 became 1. That leaves row 2 free for the label
    // added below.
    EXPECT_EQ(posOf(m_cells[1][1]), wxGBPosition(0, 1));
    EXPECT_EQ(posOf(m_cells[2][0]), wxGBPosition(1, 0));

    // The caller may put the window back in the freed row.
    EXPECT_NE(m_sizer->Add(kept, wxGBPosition(2, 1)), nullptr);
    layout();
    EXPECT_EQ(m_cells[1][0]->GetPosition().y, m_rowY[0]);
    EXPECT_EQ(m_cells[2][0]->GetPosition().y, m_rowY[1]);
    EXPECT_EQ(kept->GetPosition().y, m_rowY[2]);
    // This label was taken out of the sizer too and not put back, so the test disposes of it.
    m_cells[0][0]->Destroy();
}

TEST_F(GridBagFixture, AWindowOutsideTheSizerChangesNothing)
{
    auto* stranger = new wxStaticText(m_panel, wxID_ANY, "stranger");
    EXPECT_FALSE(wxGridBagSizerHelper::RemoveRowOfWindow(m_sizer, stranger, true));
    EXPECT_TRUE(isChild(stranger));
    EXPECT_EQ(m_sizer->GetItemCount(), 6u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(posOf(m_cells[r][c]), wxGBPosition(r, c));
}

TEST_F(GridBagFixture, AnItemSpanningBothColumnsMovesUpOnce)
{
    // The right-hand cell must be empty before its neighbour is widened, because the sizer refuses
    // a span that overlaps another item.
    m_sizer->Detach(m_cells[2][1]);
    m_cells[2][1]->Destroy();
    m_sizer->SetItemSpan(m_cells[2][0], wxGBSpan(1, 2));
    EXPECT_TRUE(wxGridBagSizerHelper::RemoveRow(m_sizer, 0, true));
    EXPECT_EQ(posOf(m_cells[1][0]), wxGBPosition(0, 0));
    // The wide item occupies two cells of row 2. Moved once for each cell it would land in row 0;
    // it must stop at row 1.
    EXPECT_EQ(posOf(m_cells[2][0]), wxGBPosition(1, 0));
    EXPECT_EQ(m_sizer->GetItemSpan(m_cells[2][0]), wxGBSpan(1, 2));
}

TEST_F(GridBagFixture, RowsAddedSinceTheLastLayoutAreMovedToo)
{
    auto* late = new wxStaticText(m_panel, wxID_ANY, "late");
    // Row 3 and column 2 both lie outside the 3 x 2 grid of the last layout, and no new layout
    // runs before the removal.
    m_sizer->Add(late, wxGBPosition(3, 2));
    EXPECT_TRUE(wxGridBagSizerHelper::RemoveRow(m_sizer, 1, true));
    EXPECT_EQ(posOf(late), wxGBPosition(2, 2));
}
