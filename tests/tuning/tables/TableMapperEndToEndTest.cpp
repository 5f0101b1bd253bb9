/*
 * Drives a table mapper against a simulated ECU over a pty and compares the bytes that reach the
 * ECU with the cells a remap should change. The fixture fills the simulated cell and axis pages,
 * loads the symbols and prepares a frame; the test then connects, waits for the axis to appear,
 * edits one load bin, remaps and sends. Values arrive through the event loop, so the test pumps
 * events before it looks. The length of the write log before the edit separates the loading
 * traffic from what remap and send cause.
 */
#include "tuning/tables/TableMapper.h"

#include "formats/description/TblMapDesc.h"
#include "tuning/tables/STArrayViewerPanel.h"

#include "TableEditorDescription.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>

using namespace TableEditorDescription;

namespace
{
// The fuel table's mapper over the simulated K5 on a pty. The ECU's cell page holds
// 20 + offset % 100, its axis page 500 rpm steps (bytes 5, 10, ...) and 10 kPa steps.
class TableMapperEndToEndTest : public ::testing::Test
{
protected:
    TableMapperEndToEndTest()
    {
        TableEditorDescription::read(data);
        MegatunePersona::Bytes cells = persona.megatune().pageImage(kCellPage);
        cells.resize(std::max(cells.size(), size_t(kRows * kColumns)));
        // Neighbouring rows differ by kColumns unless an offset passes a multiple of 100: offset
        // 99 holds 119 and offset 100 holds 20 again.
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = uint8_t(20 + i % 100);
        persona.megatune().setPageImage(kCellPage, cells);
        MegatunePersona::Bytes axes = persona.megatune().pageImage(kAxisPage);
        axes.resize(std::max(axes.size(), size_t(kRowAxisOffset + kRows)));
        for (int i = 0; i < kColumns; ++i)
            axes[size_t(i)] = uint8_t(5 * (i + 1));
        for (int i = 0; i < kRows; ++i)
            axes[size_t(kRowAxisOffset + i)] = uint8_t(20 + 10 * i);
        persona.megatune().setPageImage(kAxisPage, axes);
        link.openImage(data.getSymbolMgr().getSymbols());
        descriptor.name = "fuel mapper";
        descriptor.ySymbol = "mapBins";
        descriptor.yText = "Y";
        descriptor.xSymbol = "rpmBins";
        descriptor.xText = "X";
        descriptor.tables.push_back("fuel");
        frame = new wxFrame(nullptr, wxID_ANY, "mapper", wxPoint(20, 20), wxSize(600, 700));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->Show();
    }
    ~TableMapperEndToEndTest() override
    {
        // The mapper is a child of the frame and was given the link's manager, so it is deleted
        // before the link stops.
        delete frame;
        link.stop();
    }

    int ecuByte(int page, int offset) const { return persona.megatune().pageImage(page).at(size_t(offset)); }

    ModalRecorder modals;
    MTConfigData data;
    K5PageLink link;
    ConnectionPersona& persona = link.k5.persona;
    TblMapDesc descriptor;
    wxFrame* frame = nullptr;
};
} // namespace

TEST_F(TableMapperEndToEndTest, RemapWritesNothingUntilSendWritesTheChangedCellsAndTheAxis)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    auto* mapper = new TableMapper(frame, descriptor, link.manager.get(), &data.getSymbolMgr());
    frame->GetSizer()->Add(mapper, 1, wxEXPAND);
    frame->Layout();
    STArrayViewerPanel* rows = mapper->getRowAxisPanel();
    ASSERT_NE(rows, nullptr);
    const bool shown = EventPump::until([&] { return rows->getCurrentFields()[3]->GetValue() == "50"; }, 10000);
    ASSERT_TRUE(shown) << rows->getCurrentFields()[3]->GetValue().ToStdString();
    // Lets the rest of the loading traffic finish, so that the count taken next is a baseline for
    // writes.
    EventPump::forMs(200);
    const size_t before = persona.megatune().writes().size();

    // Load bin 3 (50 kPa) half way to bin 4: table row 3 becomes the mean of rows 3 and 4.
    rows->getNewFields()[3]->ChangeValue("55");
    // ChangeValue sends no text event, so nothing has told the mapper of the edit before this
    // call.
    mapper->remap();
    EventPump::forMs(300);
    EXPECT_EQ(persona.megatune().writes().size(), before) << "Remap sends nothing";

    mapper->send();
    ASSERT_TRUE(EventPump::until([&] { return ecuByte(kAxisPage, kRowAxisOffset + 3) == 55; }, 10000));
    // Column 5 with 16 columns: row 3 holds 20 + 53 = 73 and row 4 holds 89, whose mean is 81,
    // that is 8 above the old value.
    ASSERT_TRUE(EventPump::until([&] { return ecuByte(kCellPage, 3 * kColumns + 5) == 20 + 3 * kColumns + 5 + 8; },
                                 10000))
        << ecuByte(kCellPage, 3 * kColumns + 5);
    EventPump::forMs(300);
    // A set ignores the order of the writes and a repeated write of one place, but an extra place
    // fails the comparison.
    std::set<std::pair<int, int>> written;
    const auto writes = persona.megatune().writes();
    for (size_t i = before; i < writes.size(); ++i)
        written.insert({writes[i].pageNo, writes[i].offset});
    // The changed row and the one axis byte; no unchanged cell.
    std::set<std::pair<int, int>> expected{{kAxisPage, kRowAxisOffset + 3}};
    for (int c = 0; c < kColumns; ++c)
        expected.insert({kCellPage, 3 * kColumns + c});
    EXPECT_EQ(written, expected);
    for (int c = 0; c < kColumns; ++c)
        EXPECT_EQ(ecuByte(kCellPage, 4 * kColumns + c), 20 + 4 * kColumns + c) << "row 4 kept";
    EXPECT_TRUE(modals.shown.empty());
}
