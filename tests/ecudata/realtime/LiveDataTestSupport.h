#pragma once

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/eculink/VORUPacket.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// Symbol tables and frames for the live-data tests, written the way the description reader
// and the run-time client make them.
namespace LiveDataTestSupport
{
using Bytes = std::vector<uint8_t>;

// A live channel of the real-time frames (record 1) unless another record is given.
inline Symbol* addChannel(SymbolMgr& table, const wxString& name, int offset, int size, double scale = 1.0,
                          double translate = 0.0, bool isSigned = false, int record = 1)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, "", false, 0, offset);
    symbol->setScaling(scale, translate, 0, 0, 0);
    symbol->setStorage(isSigned, size);
    symbol->m_recordId = record;
    table.addSymbol(symbol);
    return symbol;
}

inline Symbol* addBitField(SymbolMgr& table, const wxString& name, int offset, int bitLo, int bitHi, int bitOfs)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, "", false, 0, offset);
    symbol->setStorage(false, 1);
    symbol->setBits(bitLo, bitHi, bitOfs, wxArrayString());
    symbol->m_recordId = 1;
    table.addSymbol(symbol);
    return symbol;
}

inline Symbol* addConstant(SymbolMgr& table, const wxString& name, int offset)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, "", true, 1, offset);
    symbol->m_recordId = 5;
    table.addSymbol(symbol);
    return symbol;
}

// Call dependencies() after the last one.
inline Symbol* addCalculated(SymbolMgr& table, const wxString& name, const wxString& expression)
{
    auto* symbol = new Symbol;
    symbol->setExpression(name, expression);
    table.addSymbol(symbol);
    return symbol;
}

inline void dependencies(SymbolMgr& table)
{
    table.m_graph.clear();
    MTConfigHelper::buildDependencies(table);
}

inline VORUPacket packet(uint8_t type, const Bytes& payload)
{
    return VORUPacket(0, type, static_cast<uint8_t>(payload.size()), payload.empty() ? nullptr : payload.data());
}

// A real-time frame as the run-time client posts it: 0, 0, page, then the frame bytes.
inline VORUPacket realtimeFrame(int page, const Bytes& frame)
{
    return VORUPacket(0, 7, static_cast<uint8_t>(page), static_cast<uint8_t>(frame.size()), frame.data());
}
}
