#include "LiveAnalyzerFixture.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

#include <wx/menu.h>

#include <string>
#include <vector>

namespace
{
// The VE panel's cell menu opened by a right click through X; the menu's label is read when it
// opens and the keys given then choose from it (Escape closes it unchosen).
class RTLiveAnalyzerCellMenuTest : public LiveAnalyzerFixture
{
protected:
    void SetUp() override
    {
        LiveAnalyzerFixture::SetUp();
        open();
        ASSERT_TRUE(CanvasProbes::focusFrame(analyzer));
        analyzer->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            event.Skip();
            if (wxMenu* menu = event.GetMenu())
                for (wxMenuItem* item : menu->GetMenuItems())
                    labels.push_back(item->GetItemLabelText());
            const std::string keys = answer;
            analyzer->CallAfter([keys] { CanvasProbes::xdotool("key " + keys); });
        });
    }
    wxPoint centreOf(int row, int column) const
    {
        const wxRealRect r = analyzer->m_vePanel->getCellRect(row, column);
        return wxPoint(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
    }
    // The label the menu offered on the cell, after the keys were pressed in it.
    wxString rightClick(int row, int column, const std::string& keys)
    {
        labels.clear();
        answer = keys;
        // A move to where the pointer already is would wait for a motion that never comes.
        ++clicks;
        EXPECT_TRUE(CanvasProbes::pointTo(analyzer->m_vePanel, centreOf(row, column) + wxPoint(clicks % 2, 0)));
        EXPECT_TRUE(CanvasProbes::xdotool("click 3"));
        EXPECT_TRUE(EventPump::until([&] { return !labels.empty(); }, 5000));
        EventPump::forMs(300);
        return labels.empty() ? wxString() : labels[0];
    }
    bool skipped(int row, int column) const
    {
        return analyzer->m_cellSkipped->getValue(static_cast<unsigned>(row), static_cast<unsigned>(column));
    }

    std::vector<wxString> labels;
    std::string answer = "Escape";
    int clicks = 0;
};
} // namespace

TEST_F(RTLiveAnalyzerCellMenuTest, SkipAndEnableACellFromItsMenu)
{
    start([](RTLiveAnalyzerSettings& s) { s.m_minData = 1; });
    feedCell(3, 2, 55);
    ASSERT_EQ(hits(3, 2), 1);

    // Closed unchosen, the menu changes nothing.
    EXPECT_EQ(rightClick(3, 2, "Escape"), "Skip this cell");
    EXPECT_FALSE(skipped(3, 2));

    EXPECT_EQ(rightClick(3, 2, "Down Return"), "Skip this cell");
    ASSERT_TRUE(EventPump::until([&] { return skipped(3, 2); }, 3000));
    EXPECT_EQ(cellText(3, 2), "SKIP");
    EXPECT_EQ(fill(3, 2), *wxWHITE);
    EXPECT_FALSE(analyzer->m_cellNoData->getValue(3, 2));
    EXPECT_EQ(analyzer->m_menuCell, (TableCell{3, 2}));
    EXPECT_EQ(analyzer->m_vePanel->m_dirtyCells, (CellIndexSet{3 * kCols + 2}));
    // A skipped cell takes no samples and keeps what it had.
    feedCell(3, 2, 90);
    EXPECT_EQ(message(), "Cell skipped");
    EXPECT_EQ(hits(3, 2), 1);
    EXPECT_EQ(proposed(3, 2), 55);

    EXPECT_EQ(rightClick(3, 2, "Down Return"), "Enable this cell");
    ASSERT_TRUE(EventPump::until([&] { return !skipped(3, 2); }, 3000));
    EXPECT_EQ(cellText(3, 2), "");
    EXPECT_EQ(fill(3, 2), wxNullColour);
    // Empty again: a target for tune ahead, and it goes on from its count.
    EXPECT_TRUE(analyzer->m_cellNoData->getValue(3, 2));
    feedCell(3, 2, 65);
    EXPECT_EQ(hits(3, 2), 2);
    EXPECT_EQ(proposed(3, 2), 60);
}

TEST_F(RTLiveAnalyzerCellMenuTest, TableEventsOfOtherPanelsOrOutsideTheTableOpenNoMenu)
{
    struct Case
    {
        const char* what;
        bool fromVePanel;
        int row, column;
    };
    const Case cases[] = {
        {"below the table", true, 12, 0},
        {"right of the table", true, 0, 16},
        {"no cell", true, -1, -1},
        {"the count panel", false, 2, 2},
    };
    for (const Case& c : cases)
    {
        labels.clear();
        TableEvent event(3, c.row, c.column);
        event.setSender(c.fromVePanel ? static_cast<void*>(analyzer->m_vePanel)
                                      : static_cast<void*>(analyzer->m_countPanel));
        analyzer->ProcessWindowEvent(event);
        EventPump::forMs(100);
        EXPECT_TRUE(labels.empty()) << c.what;
        EXPECT_EQ(analyzer->m_menuCell, NO_TABLE_CELL) << c.what;
    }
    // A menu command without a cell is passed on.
    wxCommandEvent skip(wxEVT_MENU, RTLiveAnalyzer::RTLA_ID_SKIP_CELL);
    analyzer->ProcessWindowEvent(skip);
    for (unsigned r = 0; r < 12; ++r)
        for (unsigned col = 0; col < 16; ++col)
            EXPECT_FALSE(analyzer->m_cellSkipped->getValue(r, col));
}
