/*
 * Checks that ECU data decodes to the same numbers on different roads. The first test builds tiny
 * frames around one stored value and compares the live converter with a raw input that decodes the
 * same bytes, both as a whole image and as a single page. The second replays an example log
 * through the manager and, beside it, through a converter called step by step, comparing both
 * after every realtime packet. Each road has its own value maps and shares only the symbol table,
 * so agreement cannot come from shared results.
 */
#include "foundation/config/SymbolMgr.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "ecudata/realtime/RT2ViewerConverter.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataRawInputBase.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include "LiveDataTestSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

using namespace LiveDataTestSupport;

namespace
{
// A raw input with nothing to pull: the test hands it the image itself.
class ImageInput : public RTDataRawInputBase
{
public:
    // The null second argument means this input has no map for the full set of values from
    // outside; the test reads that set through getFullMap.
    explicit ImageInput(SymbolMgr* symbols) : RTDataRawInputBase(symbols, nullptr) {}
    int updateViewerModel() override { return 0; }
    int getId() override { return 0; }
};

// A map ordered by name makes two hash maps comparable and gives failure messages a stable order.
std::map<std::string, double> sorted(const DoubleHash& values)
{
    std::map<std::string, double> out;
    for (const auto& entry : values)
        out[entry.first.utf8_string()] = entry.second;
    return out;
}

struct StoredCase
{
    const char* what;
    int size;
    bool isSigned;
    double scale;
    // Added to the stored number before scaling: -2 with translate 10 and scale 0.5 gives (-2 +
    // 10) * 0.5 = 4.
    double translate;
    // -1: not a bit field.
    int bitLo;
    int bitHi;
    // Added to the extracted bits.
    int bitOfs;
    // High byte first: 0xFF 0x38 is 65336 unsigned and 65336 - 65536 = -200 signed.
    Bytes stored;
    double expected;
};
}

// The symbol sits at offset 1 of a page-1 frame, so the frame's bytes are the raw image too.
TEST(RawAndLiveDecodingTest, ARawImageGivesTheValuesItsLiveFrameGives)
{
    // Some rows fix less obvious rules. Four set bytes give -1 although the symbol is unsigned.
    // Bits 2 to 4 of 0x5C (0101 1100) are 111, so 7, and the offset of 1 makes it 8. Bits 8 to 11
    // of 0xABCD are the digit B, 11. A single top bit of a signed byte gives 1, not -1, because
    // the sign does not apply to extracted bits.
    const StoredCase cases[] = {
        {"signed byte, negative", 1, true, 1.0, 0.0, -1, -1, 0, {0xFE}, -2.0},
        {"signed byte, positive", 1, true, 1.0, 0.0, -1, -1, 0, {0x7F}, 127.0},
        {"signed word, negative", 2, true, 1.0, 0.0, -1, -1, 0, {0xFF, 0x38}, -200.0},
        {"signed word, lowest", 2, true, 1.0, 0.0, -1, -1, 0, {0x80, 0x00}, -32768.0},
        {"unsigned byte", 1, false, 1.0, 0.0, -1, -1, 0, {0xFE}, 254.0},
        {"unsigned word", 2, false, 1.0, 0.0, -1, -1, 0, {0xFF, 0x38}, 65336.0},
        {"four bytes all set", 4, false, 1.0, 0.0, -1, -1, 0, {0xFF, 0xFF, 0xFF, 0xFF}, -1.0},
        {"signed byte, translated then scaled", 1, true, 0.5, 10.0, -1, -1, 0, {0xFE}, 4.0},
        {"signed word, scaled", 2, true, 0.1, 0.0, -1, -1, 0, {0xFC, 0x18}, -100.0},
        {"unsigned byte, translated", 1, false, 1.0, -40.0, -1, -1, 0, {0x50}, 40.0},
        {"bits 2 to 4 of a byte, plus 1", 1, false, 1.0, 0.0, 2, 4, 1, {0x5C}, 8.0},
        {"bits 8 to 11 of a word", 2, false, 1.0, 0.0, 8, 11, 0, {0xAB, 0xCD}, 11.0},
        {"top bit of a signed byte", 1, true, 1.0, 0.0, 7, 7, 0, {0x80}, 1.0},
    };
    for (const StoredCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SymbolMgr table;
        // A bit field gets its size and sign afterwards through setStorage, while a plain channel
        // takes them when it is added.
        if (c.bitLo == -1)
            addChannel(table, "v", 1, c.size, c.scale, c.translate, c.isSigned);
        else
            addBitField(table, "v", 1, c.bitLo, c.bitHi, c.bitOfs)->setStorage(c.isSigned, c.size);
        // A calculated symbol depends on v, so a road that evaluated it before v was decoded would
        // give a wrong sum.
        addCalculated(table, "vPlus", "{v + 1}");
        dependencies(table);

        // The bytes before and after the value differ from zero, so reading at a wrong offset or
        // with a wrong size changes the result.
        Bytes frame{0x11};
        frame.insert(frame.end(), c.stored.begin(), c.stored.end());
        frame.push_back(0x22);

        DoubleHash liveFull;
        DoubleHash live;
        // Both names are in the map before the evaluation order is built from it. No row expects v
        // to be 0, so this start value cannot pass for a decoded one.
        live["v"] = 0.0;
        live["vPlus"] = 0.0;
        RT2ViewerConverter converter(&table, &liveFull);
        converter.buildEvaluationOrder(&live);
        converter.decodeData(frame.data(), static_cast<uint8_t>(frame.size()), &live, 1);

        DoubleHash raw;
        raw["v"] = 0.0;
        raw["vPlus"] = 0.0;
        ImageInput input(&table);
        input.setValueMap(&raw);
        input.setDataBlock(frame.data(), static_cast<uint32_t>(frame.size()));
        input.decode(-1);

        // The same image decoded as page 1 rather than as the whole description.
        DoubleHash rawPage;
        rawPage["v"] = 0.0;
        rawPage["vPlus"] = 0.0;
        ImageInput pageInput(&table);
        pageInput.setValueMap(&rawPage);
        pageInput.setDataBlock(frame.data(), static_cast<uint32_t>(frame.size()));
        pageInput.decode(1);

        // Only the live road is compared with the written numbers, with the few units of rounding
        // that EXPECT_DOUBLE_EQ allows, as a scale of 0.1 is not exact in binary.
        EXPECT_DOUBLE_EQ(live["v"], c.expected);
        EXPECT_DOUBLE_EQ(live["vPlus"], c.expected + 1);
        // Exact equality here: the roads must agree to the last bit, not just closely.
        EXPECT_EQ(sorted(raw), sorted(live));
        EXPECT_EQ(sorted(rawPage), sorted(live));
        EXPECT_EQ((*input.getFullMap())["v"], liveFull["v"]);
    }
}

namespace
{
// A viewer that wants every symbol of the description.
class EverySymbolViewer : public RTDataViewerBase
{
public:
    EverySymbolViewer(RTDataMgrBase& manager, const SymbolMgr& symbols) : m_symbols(symbols) { m_manager = &manager; }
    void reserved() override {}
    void refresh(DoubleHash*) override {}
    void registerSymbols() override
    {
        // Asking for everything makes the manager's map cover the whole description, so the
        // comparison of the roads leaves no symbol out.
        for (const auto& entry : m_symbols.getSymbols())
            m_manager->requestSymbol(entry.first);
    }
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

private:
    const SymbolMgr& m_symbols;
};

// Names and the bits of the values, in name order.
uint64_t valueChecksum(const DoubleHash& values, uint64_t hash)
{
    // A hash map has no fixed order and the checksum depends on order, so the entries are sorted
    // by name first.
    std::vector<std::pair<wxString, double>> sorted;
    for (const auto& entry : values)
        sorted.emplace_back(entry.first, entry.second);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    for (const auto& entry : sorted)
    {
        const wxScopedCharBuffer name = entry.first.utf8_str();
        for (size_t i = 0; i < name.length(); ++i)
            hash = (hash ^ static_cast<unsigned char>(name.data()[i])) * 1099511628211ull;
        // Working on the bits makes the comparison stricter than ==: 0.0 and -0.0 differ, while
        // two NaNs with the same bits agree.
        uint64_t bits = 0;
        std::memcpy(&bits, &entry.second, sizeof bits);
        // Shifting takes the lowest byte first on every machine, whatever its byte order. The
        // unsigned product wraps by definition.
        for (int i = 0; i < 8; ++i)
            hash = (hash ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
    }
    return hash;
}

// The example log decoded on both roads over the description; a hash of 0 is not checked.
void decodeBothRoads(const wxString& tree, const wxString& description, uint64_t expectedHash)
{
    MTConfigData data;
    K5iniParser parser(&data, nullptr);
    ASSERT_EQ(parser.parseFile(description, true), 0);
    SymbolMgr& symbols = data.getSymbolMgr();
    // Needs the symbols the parser has just filled in, and must come before either road evaluates
    // calculated ones.
    MTConfigHelper::buildDependencies(symbols);

    DoubleHash liveFull;
    RTDataMgrFacade manager(&symbols);
    RTDataInputVORU input(&symbols, &liveFull);
    manager.setInput(&input);
    EverySymbolViewer viewer(manager, symbols);
    manager.registerViewer(&viewer);

    // The second road has its own converter and maps, so nothing the manager decodes can leak into
    // it.
    DoubleHash stepFull;
    RT2ViewerConverter steps(&symbols, &stepFull);
    DoubleHash stepRequested;

    QuorLogReader reader;
    reader.open(tree + "defaultfirmwareconfigs/k5-1.4.0-example.quorlog");
    ASSERT_EQ(reader.ParseHeader(), 0);
    VORUPacket packet;
    uint64_t hash = 14695981039346656037ull;
    int packets = 0;
    while (reader.getNext(packet) == 0)
    {
        // The configuration the log starts with is no frame of either road.
        if (packet.getType() != Voru::REALTIME)
            continue;
        manager.onPacket(packet);
        // The first packet's map gives the second road the same set of requested names. Later
        // packets update this copy without looking at the manager's map again.
        if (packets == 0)
            stepRequested = *manager.getValueMap();
        steps.buildEvaluationOrder(&stepRequested);
        steps.decodePacket(packet, &stepRequested);
        ASSERT_EQ(valueChecksum(*manager.getValueMap(), 0), valueChecksum(stepRequested, 0)) << "packet " << packets;
        // Compares the full maps as well, since a difference there could be missing from the
        // requested values.
        ASSERT_EQ(valueChecksum(liveFull, 0), valueChecksum(stepFull, 0)) << "packet " << packets;
        // The checksum of one packet is the start of the next, so the final number depends on
        // every packet and on their order.
        hash = valueChecksum(stepRequested, hash);
        ++packets;
    }
    // Two empty maps would also agree, and so would a loop that never ran; this size and the
    // packet count rule both out.
    EXPECT_GT(stepRequested.size(), 20u);
    EXPECT_EQ(packets, 600);
    if (expectedHash != 0)
    {
        EXPECT_EQ(hash, expectedHash);
    }
    // The viewer is declared after the manager and so destroyed before it; detaching first keeps
    // the manager from holding on to it.
    manager.detachAllViewers();
}
} // namespace

// The shipped example log through the live road (the manager's onPacket) and through the
// converter's two calls one after the other: the same values after every packet, over the
// description it was recorded with (the values the program has always decoded from it) and
// over the shipped one, which has grown since.
TEST(RawAndLiveDecodingTest, ShippedExampleLogDecodesToTheSameValuesOnBothRoads)
{
    const wxString tree = wxString(TestPaths::dataDir()) + "/../../resources/tree/";
    const struct
    {
        wxString description;
        uint64_t hash;
    } cases[] = {
        {wxString(TestPaths::dataDir()) + "/parsers/shipped/quorTune-k5-1.4.0.ini", 11256401550609420101ull},
        {tree + "config/quorTune-k5-1.4.0.ini", 0},
    };
    for (const auto& c : cases)
    {
        // Both descriptions pass through the same checks, so the trace tells which one failed. A
        // failed ASSERT inside ends only that description's run.
        SCOPED_TRACE(c.description.ToStdString());
        decodeBothRoads(tree, c.description, c.hash);
    }
}
