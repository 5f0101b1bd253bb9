#pragma once

#include "ecudata/realtime/RTDataInputBase.h"

#include "formats/expressions/VariableDataDH.h"

#include <cstdint>
#include <memory>

class RPNParser;
class Symbol;
class SymbolMgr;

// An input that decodes raw byte images in which every symbol of the description sits at its
// own offset (ring slots rather than ECU frames). It runs on the thread that pulls it.
class RTDataRawInputBase : public RTDataInputBase
{
public:
    // Neither is owned; without a full map the input keeps its own.
    RTDataRawInputBase(SymbolMgr* symbols, DoubleHash* fullValues);
    ~RTDataRawInputBase() override;

    void prepare() override {}
    int poll() override { return 0; }
    // -1.0 for a name the description cannot give a value of its own, and for a bit field
    // not decoded yet.
    double getValue(const wxString& name) override;
    bool accepts(int) override { return true; }
    bool isReady() override { return true; }
    void reset() override {}

    // Page -1: every plain symbol and bit field of the description that is not a constant,
    // from the block at its offset, as the live decoder reads them; then the requested
    // names, calculated ones in dependency order.
    virtual void decode(int pageId);

    void setDataBlock(const uint8_t* data, uint32_t length)
    {
        m_data = data;
        m_dataLength = length;
    }
    DoubleHash* getFullMap() const { return m_fullValues; }
    void printViewerModell();

protected:
    // Where the symbol's bytes start in the block, or null when they are not all there.
    const uint8_t* storedBytes(const Symbol& symbol) const;
    void decodeSymbol(const Symbol& symbol);

    const uint8_t* m_data = nullptr;
    uint32_t m_dataLength = 0;
    SymbolMgr* m_symbols;
    DoubleHash* m_fullValues;
    VariableDataDH m_variables;
    std::unique_ptr<RPNParser> m_evaluator;
    bool m_ownsFullValues;
};
