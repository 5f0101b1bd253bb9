#include "tuning/tables/TableEditor.h"

#include "foundation/events/TableEditorEvent.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/tables/QUORTableEditor.h"
#include "viewers/widgets/GaugeProperties.h"

#include "TableEditorDescription.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

using namespace TableEditorDescription;

namespace
{
// The fuel table's editor over the simulated K5 on a pty, the real device controller and the
// configuration image between them. The ECU's cell page holds offset % 100.
class TableEditorEndToEndTest : public ::testing::Test
{
protected:
    TableEditorEndToEndTest()
    {
        TableEditorDescription::read(data);
        MegatunePersona::Bytes cells(200);
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = uint8_t(i % 100);
        persona.megatune().setPageImage(kCellPage, cells);
        link.openImage(data.getSymbolMgr().getSymbols());
        frame = new wxFrame(nullptr, wxID_ANY, "Fuel table", wxPoint(20, 20), wxSize(600, 400));
        GaugeProperties properties;
        properties.name = "fuelTbl";
        editor = new TableEditor(frame, wxID_ANY, nullptr, nullptr, properties);
        editor->init("fuelTbl", link.manager.get(), &live, &data);
        frame->Show();
    }
    ~TableEditorEndToEndTest() override
    {
        delete frame;
        link.stop();
    }

    void post(int id)
    {
        TableEditorEvent event(id);
        editor->GetEventHandler()->AddPendingEvent(event);
    }
    int ecuByte(int page, int offset) const { return persona.megatune().pageImage(page).at(size_t(offset)); }

    ModalRecorder modals;
    // The symbols outlive the link's image.
    MTConfigData data;
    K5PageLink link;
    ConnectionPersona& persona = link.k5.persona;
    RTDataMgrFacade live;
    wxFrame* frame = nullptr;
    TableEditor* editor = nullptr;
};
} // namespace

TEST_F(TableEditorEndToEndTest, GridStepIsWrittenToTheEcuAndSendBurnRefreshReachIt)
{
    auto* grid = dynamic_cast<QUORTableEditor*>(editor->getTableControl());
    ASSERT_NE(grid, nullptr);
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    // The grid's first row is the table's last: the cell at byte 11 x 16 of the page.
    const int offset = (kRows - 1) * kColumns;
    const int before = ecuByte(kCellPage, offset);
    ASSERT_TRUE(EventPump::until([&] { return grid->getCellValue(0, 0) == before; }, 10000))
        << grid->getCellValue(0, 0);

    // What the small-step key does.
    grid->changeBy(grid->getSmallStep(), false);
    ASSERT_TRUE(EventPump::until([&] { return !persona.megatune().writes().empty(); }, 10000));
    EventPump::forMs(200);
    const std::vector<MegatunePersona::Write> writes = persona.megatune().writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].pageNo, kCellPage);
    EXPECT_EQ(writes[0].offset, offset);
    EXPECT_EQ(writes[0].value, before + 1);
    EXPECT_EQ(ecuByte(kCellPage, offset), before + 1);
    EXPECT_TRUE(link.manager->getChangedCells().empty());

    // Send, then Burn: one burn on the wire, nothing written again.
    post(14);
    post(15);
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().burns() == 1; }, 10000));
    EventPump::forMs(300);
    EXPECT_EQ(persona.megatune().burns(), 1);
    EXPECT_EQ(persona.megatune().writes().size(), 1u);

    // Refresh reads the table's page again.
    const int reads = persona.megatune().pageReads(kCellPage);
    post(16);
    EXPECT_TRUE(EventPump::until([&] { return persona.megatune().pageReads(kCellPage) > reads; }, 10000));
    EXPECT_TRUE(modals.shown.empty());
}
