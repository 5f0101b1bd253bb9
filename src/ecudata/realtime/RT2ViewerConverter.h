#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/GraphNode.h"
#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class Symbol;
class SymbolMgr;
class VORUPacket;

// The decoder of the ECU's real-time frames. Every symbol of a frame's page goes into the
// full map, which is also where expressions take their variables; the requested map (the
// live-data manager's value map) then gets each of its names from the full map or from the
// name's expression. Calculated values are evaluated in dependency order first, so each
// sees the values of its inputs from the same frame. What a frame needs from the symbol
// table and the two maps is kept between frames and checked before each. One thread only.
class RT2ViewerConverter
{
public:
    static constexpr int OFFSET_WINDOW_PAGE = 65;
    static constexpr int OFFSET_WINDOW_SIZE = 32;

    // The table is not owned; without a full map the converter keeps its own.
    RT2ViewerConverter(SymbolMgr* symbols, DoubleHash* fullValues = nullptr);
    ~RT2ViewerConverter();

    RT2ViewerConverter(const RT2ViewerConverter&) = delete;
    RT2ViewerConverter& operator=(const RT2ViewerConverter&) = delete;

    // Frames of types 7, 65 and 145; false for any other type and for a frame too short for
    // its layout (logged), which then changes nothing.
    bool decodePacket(const VORUPacket& packet, DoubleHash* requested);
    void decodeData(const uint8_t* data, uint8_t length, DoubleHash* requested, int pageId);
    // The calculated values among the requested names, with what they depend on, by level.
    void buildEvaluationOrder(DoubleHash* requested);
    // buildEvaluationOrder, then decodePacket, the requested names checked once for both.
    bool decodePacketInOrder(const VORUPacket& packet, DoubleHash* requested);
    // Empties the full map and the evaluator's caches; no channel is live until its next frame.
    void reset();
    // The link of the sources (RTDataMgrBase::SOURCE_ECU, SOURCE_GPS) went: their channels and
    // every name that reads one have no value in either map (the requested one may be null)
    // until a frame of the channel's record comes again. Names of no known source go with
    // the ECU.
    void withdraw(int sources, DoubleHash* requested);

    void fillScalarValues(int pageId);
    void evaluateCalculated();
    void evaluateRequested(DoubleHash* requested);
    // False when the name has no value of its own: no such symbol, or an array without an
    // expression, or a bit field whose page has not been decoded yet.
    bool getSymbolValue(const wxString& name, double& value);
    // Channel offset, value high byte, value low byte.
    void decodeSingleValues(const uint8_t* payload, DoubleHash* requested);
    void printViewerModell();

    // The value of a symbol from its stored bytes (big-endian, its size of them; null for
    // none, which reads as 0): a bit field the number in its bits plus its bit offset, any
    // other symbol (raw + translate) x scale with the raw number signed when the symbol is,
    // and always at 4 bytes. False for a bit range that does not fit the 32 bits read. The
    // raw inputs decode through it too, so a value replayed from a raw log is the one seen
    // live.
    static bool decodeStored(const Symbol& symbol, const uint8_t* bytes, double& value);

    DoubleHash* getFullMap() const { return m_fullValues; }
    const std::vector<GraphNodeSet>& getEvaluationLevels() const { return m_levels; }

private:
    // What a frame's work depends on besides its bytes, kept across frames so that names are
    // hashed only when the description, the requested names or the full map's keys change.
    // Symbols are only pointed to while the table's generation is the one they were taken
    // at; entries of either map only while the map's stamp is the one seen after the last
    // frame.
    struct SymbolSlot
    {
        Symbol* symbol;
        // The symbol's full-map entry, found on first use.
        double* full;
        RPNParser::Compiled compiled = {};
        // The record time is written by others, never decoded; names do not change while
        // the table's generation stands.
        bool time = false;
        // The records the value is read from (bits of m_recordBits).
        uint64_t sources = 0;
    };
    static SymbolSlot slotOf(Symbol* symbol);
    struct PagePlan
    {
        std::vector<SymbolSlot> scalars;
        std::vector<SymbolSlot> bits;
        // The page's record, live once the page's frame is decoded.
        uint64_t record = 0;
    };
    struct RequestedSlot
    {
        // The requested map's entry, and its key.
        double* value;
        wxString name;
        Symbol* symbol;
        double* full;
        bool time;
        bool copyIn;
        bool leveled;
        RPNParser::Compiled compiled = {};
        uint64_t sources = 0;
    };

    bool symbolValue(const Symbol& symbol, const wxString& name, double*& full, RPNParser::Compiled& compiled,
                     double& value);
    // Every stored setting the calculated symbol's expression reads has a value in the full map
    // (the configuration viewers put them there once the pages are read).
    bool settingsRead(const Symbol& symbol);
    // Where the symbol's bytes start in the current block, or -1 when it has none there.
    int placeInBlock(const Symbol& symbol, int pageId) const;
    void fillPage(int pageId);
    // Whether the plan holds a bit field of the frame's record.
    bool fillBitFields(PagePlan& plan, int pageId);
    void evaluateLevels();
    void fillRequested();
    void orderCalculated();
    void reportOutOfBounds(const Symbol& symbol, int offset) const;
    // The bit that stands for the record's liveness; records beyond the 64th share the last.
    uint64_t recordBit(int record);
    // The records whose channels the symbol's value reads: its own for a channel, those of its
    // inputs for a calculated one, none for settings, arrays and the record time.
    uint64_t sourcesOf(const Symbol& symbol, int depth = 0);
    // Not every record the value reads had a frame since its source was last withdrawn.
    bool notLive(uint64_t sources) const { return (sources & ~m_liveRecords) != 0; }

    // Drops whatever points into the table when its generation moved on.
    void syncSymbols();
    void syncRequested(DoubleHash* requested);
    void syncFullMap();
    // All of the above a decoded frame needs, and the levels rebuilt when they are stale.
    void syncForDecode(DoubleHash* requested);
    // After the frame's writes: remembers the full map's stamp for the next check.
    void settleFullMap();
    void forgetFullEntries();
    double* fullEntry(double*& full, const wxString& name);
    PagePlan& pagePlan(int pageId);

    SymbolMgr* m_symbols;
    DoubleHash* m_fullValues;
    const uint8_t* m_data = nullptr;
    uint8_t m_dataLength = 0;
    std::vector<GraphNodeSet> m_levels;
    // Every symbol of the levels.
    GraphNodeSet m_leveled;
    VariableDataDH m_variables;
    std::unique_ptr<RPNParser> m_evaluator;
    uint32_t m_windowBase = 0;
    bool m_ownsFullValues;

    uint64_t m_generation = 0;
    bool m_symbolsTaken = false;
    std::map<int, PagePlan> m_pagePlans;
    // The stored settings each calculated symbol reads, found on its first evaluation.
    std::unordered_map<const Symbol*, std::vector<wxString>> m_settingInputs;
    DoubleHash* m_requestedMap = nullptr;
    uint64_t m_requestedMapStamp = 0;
    std::vector<RequestedSlot> m_requested;
    // The slots whose values go into the full map before a frame, by index.
    std::vector<size_t> m_copiedIn;
    // Bumped whenever the requested slots or the levels are rebuilt.
    uint64_t m_requestedStamp = 0;
    // Within decodePacketInOrder: the requested names were just checked.
    bool m_requestedChecked = false;
    uint64_t m_levelsStamp = 0;
    // Set once an order was asked for; then what the levels and the leveled flags come from.
    bool m_levelsTaken = false;
    uint64_t m_levelsGeneration = 0;
    uint64_t m_levelsRequestedStamp = 0;
    uint64_t m_leveledStamp = 0;
    std::vector<std::vector<SymbolSlot>> m_levelSlots;
    uint64_t m_fullMapStamp = 0;
    bool m_fullEntriesValid = false;

    // Record ids (as SymbolMgr::recordOf gives them) by the bit that stands for each.
    std::vector<int> m_recordBits;
    // The records that had a frame since their source was last withdrawn.
    uint64_t m_liveRecords = 0;
    // Calculated symbols' sources, found on first use while the table's generation stands.
    std::unordered_map<const Symbol*, uint64_t> m_calculatedSources;
};
