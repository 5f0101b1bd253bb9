/*
 * Tests the window that counts live samples per table cell between Start and Stop and passes the
 * recorded stretch on to a statistics window. Samples reach it in two ways: refresh() feeds the
 * visible counters, while packets added to the history form the stretch to analyse. Start and Stop
 * also post marker packets, which a sink collects in place of the application. Windows are
 * destroyed and markers delivered through the event loop, so many checks need a Yield() first.
 */
#include "StatisticsHistoryRig.h"

#include "ecu/eculink/InputEvent.h"
#include "viewers/rtdatastat/RTDataAquisition.h"


#include <wx/button.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <string>

namespace
{
// Takes the marker packets as the application controller would.
class PacketSink : public wxEvtHandler
{
public:
    PacketSink() { Bind(wxEVT_INPUT, &PacketSink::OnInput, this); }
    void OnInput(InputEvent& event)
    {
        const VORUPacket& packet = event.getPacket();
        // The packet length leaves out 6 bytes of framing: the markers below are 7 bytes long,
        // which is a length of 1 plus 6. The bytes are copied because the event does not outlive
        // its handler.
        packets.emplace_back(packet.getData(), packet.getData() + packet.getLength() + 6);
    }
    std::vector<std::vector<uint8_t>> packets;
};

void click(wxButton* button)
{
    // Calls the handler directly, without a pointer or focus, so its effects are in place when
    // click() returns. Events that the handler posts still wait for the event loop.
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// CRC-16/MODBUS of the bytes, low byte first, as python3-crcmod computes it.
std::string crcByPython(const std::vector<uint8_t>& bytes)
{
    // An independent implementation confirms the checksum. It needs python3 with the crcmod
    // module; without them the output is empty and the comparison fails instead of passing
    // unnoticed. The trailing comma in the list is valid Python.
    std::string list;
    for (uint8_t b : bytes)
        list += std::to_string(b) + ",";
    const std::string command = "/usr/bin/python3 -c \"import crcmod.predefined as p; c = p.mkCrcFun('modbus')(bytes([" +
                                list + "])); print('%02X %02X' % (c & 255, c >> 8))\"";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char line[64];
        while (fgets(line, sizeof line, pipe) != nullptr)
            out += line;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    // Room for two digits, the space and the terminating zero. The space after the last byte is
    // removed at the end.
    char two[4];
    for (uint8_t b : bytes)
    {
        std::snprintf(two, sizeof two, "%02X ", b);
        out += two;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

class RTDataAquisitionTest : public ::testing::Test
{
protected:
    // Three rpm columns at 500, 1000 and 1500 and three map rows at 20, 40 and 60 make the 3 x 3
    // table used in all tests.
    RTDataAquisitionTest() : rig({500, 1000, 1500}, {20, 40, 60})
    {
        window = new RTDataAquisition(nullptr, &sink, rig.history.get(), rig.history.get(), &rig.desc);
        rig.rt.registerViewer(window);
        window->m_manager = &rig.rt;
        rig.rt.setViewersChanged();
        window->Show();
    }
    ~RTDataAquisitionTest() override
    {
        // The weak reference is null when a test has already destroyed the window, so it is not
        // destroyed twice.
        if (window)
            window->Destroy();
        // Statistics windows opened by a test work on the history in the rig. They are closed here
        // and deleted during the Yield(), before the rig, a member, is destroyed after this body.
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<RTDataStat*>(w) != nullptr)
                w->Close(true);
        wxTheApp->Yield(true);
    }
    void sample(double rpm, double map)
    {
        // The values are looked up by name, and the hash lives only for the duration of the call.
        DoubleHash values;
        values["rpm"] = rpm;
        values["map"] = map;
        window->refresh(&values);
    }
    void liveRecords(int n)
    {
        // 1000 rpm at map 40 belongs to row 1, column 1, which is the cell the analysis test
        // reads.
        for (int i = 0; i < n; ++i)
            rig.history->addPacket(LogHistoryTestSupport::record(1000, 40, 10, 100), -1);
    }

    StatisticsHistoryRig rig;
    PacketSink sink;
    wxWeakRef<RTDataAquisition> window;
};
}

TEST_F(RTDataAquisitionTest, SamplesAreCountedPerCellBetweenStartAndStop)
{
    EXPECT_EQ(window->GetTitle(), "Data aquisition");
    EXPECT_EQ(window->getGrid()->GetColLabelValue(0), "500");
    // Row 0 is the highest map value, so map 60 lies at the top and map 20 in row 2.
    EXPECT_EQ(window->getGrid()->GetRowLabelValue(0), "60");
    sample(1000, 40);
    EXPECT_EQ(window->getCount(1, 1), 0u) << "nothing counts before Start";

    click(window->getStartButton());
    // A sample goes to the nearest breakpoint. Halfway between two columns, 750 goes up to 1000,
    // while halfway between two rows, 50 goes to the row of 40 and only 51 reaches 60. The rpm
    // values 0 and 2000 still count in the outer columns; row -1 marks samples that must be
    // dropped.
    const struct
    {
        double rpm, map;
        int row, column;
    } samples[] = {{749, 40, 1, 0}, {750, 40, 1, 1}, {0, 40, 1, 0}, {2000, 40, 1, 2}, {1000, 50, 1, 1},
                   {1000, 51, 0, 1}, {1000, 49.9, 1, 1}, {-1, 40, -1, -1}, {2001, 40, -1, -1}};
    unsigned total = 0;
    for (const auto& s : samples)
    {
        const unsigned before = s.row < 0 ? 0 : window->getCount(s.row, s.column);
        sample(s.rpm, s.map);
        if (s.row >= 0)
        {
            EXPECT_EQ(window->getCount(s.row, s.column), before + 1) << s.rpm << " " << s.map;
            EXPECT_EQ(window->getGrid()->GetCellValue(s.row, s.column), wxString::Format("%u", before + 1));
            ++total;
        }
    }
    // Summing the whole table also catches a dropped sample that was counted in some other cell.
    unsigned counted = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            counted += window->getCount(r, c);
    EXPECT_EQ(counted, total) << "-1 and 2001 are dropped";

    // Threshold 20: the 21st sample colours the cell.
    for (int i = 0; i < 20; ++i)
        sample(1400, 25);
    EXPECT_NE(window->getGrid()->GetCellBackgroundColour(2, 2), RTDataAquisition::kFilledColour);
    sample(1400, 25);
    EXPECT_EQ(window->getGrid()->GetCellBackgroundColour(2, 2), RTDataAquisition::kFilledColour);
    EXPECT_EQ(RTDataAquisition::kFilledColour, wxColour(0, 166, 41));
    // A negative minimum, compared without sign, colours nothing more.
    window->getThresholdField()->SetValue("-1");
    sample(500, 60);
    EXPECT_NE(window->getGrid()->GetCellBackgroundColour(0, 0), RTDataAquisition::kFilledColour);
}

TEST_F(RTDataAquisitionTest, StartAndStopPostTheirMarkersAndNoteTheRecordedStretch)
{
    liveRecords(3);
    click(window->getStartButton());
    EXPECT_FALSE(window->getStartButton()->IsEnabled());
    EXPECT_TRUE(window->getStopButton()->IsEnabled());
    // The range starts at the number of records present at the click, here 3. Stopping at the same
    // number gives an empty range, so there is nothing to analyse or reset.
    EXPECT_EQ(window->getRangeStart(), 3);
    click(window->getStopButton());
    // No record since Start: nothing to analyse.
    EXPECT_FALSE(window->getResetButton()->IsEnabled());
    EXPECT_FALSE(window->getAnalyzeButton()->IsEnabled());
    // The markers are posted, not delivered at once, so the sink has them only after the event
    // loop has run.
    wxTheApp->Yield(true);
    ASSERT_EQ(sink.packets.size(), 2u);
    // Start and stop differ in the fifth byte, 00 against 01, and therefore in the two checksum
    // bytes after it.
    EXPECT_EQ(hex(sink.packets[0]), "0A 00 92 01 00 A0 59");
    EXPECT_EQ(hex(sink.packets[1]), "0A 00 92 01 01 61 99");
    for (const auto& packet : sink.packets)
    {
        // The checksum covers neither the first byte nor itself: of the 7 bytes, the four from
        // index 1 to 4 go in.
        const std::vector<uint8_t> covered(packet.begin() + 1, packet.end() - 2);
        const std::vector<uint8_t> crc(packet.end() - 2, packet.end());
        EXPECT_EQ(crcByPython(covered), hex(crc));
    }

    click(window->getStartButton());
    liveRecords(5);
    click(window->getStopButton());
    EXPECT_EQ(window->getRangeStart(), 3);
    // Five records after the start at 3 put the end at 8. The earlier empty stretch has left no
    // trace in the new range.
    EXPECT_EQ(window->getRangeEnd(), 8);
    EXPECT_TRUE(window->getResetButton()->IsEnabled());
    EXPECT_TRUE(window->getAnalyzeButton()->IsEnabled());
    click(window->getResetButton());
    EXPECT_FALSE(window->getAnalyzeButton()->IsEnabled());
    EXPECT_EQ(window->getRangeStart(), 0);
    EXPECT_EQ(window->getRangeEnd(), 0);
}

TEST_F(RTDataAquisitionTest, AnalyzeReusesItsStatisticsWindowUntilThatCloses)
{
    liveRecords(2);
    click(window->getStartButton());
    liveRecords(40);
    click(window->getStopButton());
    click(window->getAnalyzeButton());
    RTDataStat* first = window->getStatisticsWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVeTuneMode());
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->getFirstRecord(), 2);
    EXPECT_EQ(first->getLastRecord(), 42);
    // The statistics are gathered in a pass that goes on after the click, so the cells may be read
    // only once it has finished.
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(first));
    const size_t counted = first->cellValues(1, 1).size();
    EXPECT_EQ(counted, 41u) << "records 2 to 42";
    click(window->getAnalyzeButton());
    EXPECT_EQ(window->getStatisticsWindow(), first);
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(first));
    EXPECT_EQ(first->cellValues(1, 1).size(), counted) << "counted afresh, not on top";

    // The weak reference turns null when the window is really deleted, which happens in the
    // Yield() after Close(), not in Close() itself.
    wxWeakRef<RTDataStat> closed(first);
    first->Close(true);
    wxTheApp->Yield(true);
    EXPECT_FALSE(closed) << "closing destroys it";
    EXPECT_EQ(window->getStatisticsWindow(), nullptr);
    click(window->getAnalyzeButton());
    RTDataStat* second = window->getStatisticsWindow();
    ASSERT_NE(second, nullptr) << "a new one after the first closed";
    EXPECT_TRUE(second->IsShown());
    // This window goes first now: the statistics window must not tell it when it closes.
    window->Destroy();
    wxTheApp->Yield(true);
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(second));
    second->Close(true);
    wxTheApp->Yield(true);
    // Once both statistics windows are gone, no filter may remain registered with the history,
    // which outlives them.
    EXPECT_TRUE(rig.history->getLogFilters().empty());
}

TEST_F(RTDataAquisitionTest, AStretchIsAnalysedWhereItLiesAfterTheLiveHistoryDroppedItsOldest)
{
    // Frames of a real size, so that the live history reaches its bound soon: rpm, map,
    // throttle and lambda as the small records have them, then padding.
    const auto frame = [](int rpm) {
        // The rpm takes two bytes, high byte first: 1500 is 0x05DC, stored as 05 and DC. The
        // second cast keeps just the low byte.
        LogHistoryTestSupport::Bytes bytes(240, 0);
        bytes[1] = static_cast<uint8_t>(rpm >> 8);
        bytes[2] = static_cast<uint8_t>(rpm);
        bytes[3] = 40;
        bytes[4] = 10;
        bytes[5] = 100;
        return LiveDataTestSupport::realtimeFrame(1, bytes);
    };
    // Half the bound before the stretch: the first records dropped are older than it.
    const int before = static_cast<int>(LogHistoryMgr::kLiveBytes / (240 + 9) / 2);
    for (int i = 0; i < before; ++i)
        rig.history->addPacket(frame(1000), -1);
    click(window->getStartButton());
    for (int i = 0; i < 40; ++i)
        rig.history->addPacket(frame(1500), -1);
    click(window->getStopButton());
    // On until the oldest records go.
    for (int i = 0; i < 2 * before && rig.history->getDroppedRealtimeRecords() == 0; ++i)
        rig.history->addPacket(frame(1000), -1);
    const int dropped = rig.history->getDroppedRealtimeRecords();
    ASSERT_GT(dropped, 0);
    // Fewer dropped than were recorded before Start means that the whole stretch is still in the
    // history and has only moved forward.
    ASSERT_LT(dropped, before);

    click(window->getAnalyzeButton());
    RTDataStat* statistics = window->getStatisticsWindow();
    ASSERT_NE(statistics, nullptr);
    // The range noted at the clicks is shifted by the dropped records. With 1000 records before
    // and 100 dropped, for example, the stretch would run from 900 to 940.
    EXPECT_EQ(statistics->getFirstRecord(), before - dropped);
    EXPECT_EQ(statistics->getLastRecord(), before + 40 - dropped);
    ASSERT_TRUE(StatisticsHistoryRig::waitForPass(statistics));
    // Only the stretch has 1500 rpm, which is column 2; the frames around it fall into column 1
    // and cannot disturb this count.
    EXPECT_EQ(statistics->cellValues(1, 2).size(), 40u) << "every frame of the stretch, at 1500 rpm";
    statistics->Close(true);
    wxTheApp->Yield(true);
}
