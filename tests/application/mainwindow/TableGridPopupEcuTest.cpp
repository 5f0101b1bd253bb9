// The fuel table's popup steps against the simulated K5: a step chosen from the menu is
// stored, sent and burned like one made with its key.
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"

#include "support/SampleK5Window.h"

#include <wx/button.h>

#include <vector>

namespace
{
using TableGridPopupEcuTest = SampleK5Window;

// The ids of the popup's step entries.
constexpr int kIncreaseLarge = 2000;
constexpr int kDecreaseSmall = 2003;
}

TEST_F(TableGridPopupEcuTest, AStepFromThePopupReachesTheEcuAndIsBurned)
{
    NameTheEcuHook dialogs;
    ASSERT_TRUE(startedOnline());
    wxTopLevelWindow* fuel = openDialog("Tuning", "Fuel table (VE)");
    ASSERT_NE(fuel, nullptr);
    ASSERT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
    auto* grid = dynamic_cast<QUORTableEditor*>(WindowLookup::childOf<TableEditor>(fuel)->getTableControl());
    ASSERT_NE(grid, nullptr);
    const Symbol* cells = MTConfigData::getGlobal()->getSymbol("v");
    ASSERT_NE(cells, nullptr);
    const int rows = cells->m_shape[1];

    // The grid's cells, its rows as shown (the table's last row at the top).
    const auto shownCells = [&] {
        std::vector<double> values;
        for (int r = 0; r < grid->getRowCount(); ++r)
            for (int c = 0; c < grid->getColumnCount(); ++c)
                values.push_back(grid->getCellValue(r, c));
        return values;
    };
    struct Step
    {
        const char* name;
        int command;
    } steps[] = {{"increase large", kIncreaseLarge}, {"decrease small", kDecreaseSmall}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const std::vector<double> before = shownCells();
        const size_t writesBefore = persona->megatune().writes().size();
        wxCommandEvent choice(wxEVT_MENU, step.command);
        grid->GetEventHandler()->ProcessEvent(choice);
        const std::vector<double> after = shownCells();
        // The cursor cell, and only it, moved by the step.
        std::vector<size_t> moved;
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                moved.push_back(i);
        ASSERT_EQ(moved.size(), 1u);
        const int gridRow = static_cast<int>(moved[0]) / grid->getColumnCount();
        const int column = static_cast<int>(moved[0]) % grid->getColumnCount();
        const int tableRow = rows - 1 - gridRow;
        const double shown = after[moved[0]];
        // Stored in the working model and sent at once while online: the ECU's mirror follows.
        EXPECT_TRUE(EventPump::until(
            [&] { return double(data()->getEcuValue(*cells, tableRow, column)) == shown; }, 5000))
            << double(data()->getEcuValue(*cells, tableRow, column)) << " for " << shown;
        EXPECT_TRUE(
            EventPump::until([&] { return persona->megatune().writes().size() > writesBefore; }, 5000));
    }

    const int burnsBefore = persona->megatune().burns();
    wxButton* burn = WindowLookup::buttonLabelled(fuel, "Burn");
    ASSERT_NE(burn, nullptr);
    WindowLookup::press(burn);
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().burns() > burnsBefore; }, 10000));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
