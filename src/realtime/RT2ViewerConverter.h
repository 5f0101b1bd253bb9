#pragma once

#include "common/DoubleHash.h"
#include "common/GraphNode.h"
#include "parsers/VariableDataDH.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class RPNParser;
class Symbol;
class SymbolMgr;
class VORUPacket;

// The decoder of the ECU's real-time frames. Every symbol of a frame's page goes into the
// full map, which is also where expressions take their variables; the requested map (the
// live-data manager's value map) then gets each of its names from the full map or from the
// name's expression. Calculated values are evaluated in dependency order first, so each
// sees the values of its inputs from the same frame. One thread only.
class RT2ViewerConverter
{
public:
    // Packet types taken.
    enum
    {
        TYPE_REALTIME = 7,
        TYPE_OFFSET_WINDOW = 65,
        TYPE_SINGLE_VALUE = 145
    };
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
    // Empties the full map and the evaluator's caches.
    void reset();

    void fillScalarValues(int pageId);
    void evaluateCalculated();
    void evaluateRequested(DoubleHash* requested);
    // False when the name has no value of its own: no such symbol, or an array without an
    // expression, or a bit field whose page has not been decoded yet.
    bool getSymbolValue(const wxString& name, double& value);
    // Channel offset, value high byte, value low byte.
    void decodeSingleValues(const uint8_t* payload, DoubleHash* requested);
    void printViewerModell();

    DoubleHash* getFullMap() const { return m_fullValues; }
    const std::vector<GraphNodeSet>& getEvaluationLevels() const { return m_levels; }

private:
    // Where the symbol's bytes start in the current block, or -1 when it has none there.
    bool symbolValue(const Symbol& symbol, const wxString& name, double& value);
    int placeInBlock(const Symbol& symbol, int pageId) const;
    void fillBitFields(int pageId);
    void reportOutOfBounds(const Symbol& symbol, int offset) const;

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
};
