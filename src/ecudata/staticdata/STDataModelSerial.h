/*
 * Declares a model that is both the store of the image and a variable source for expressions. Its
 * methods work on three levels, by page and offset, by raw symbol bytes and by converted value,
 * and the upper levels reach the bytes through the lower ones. The evaluator enters through the
 * two getValue overrides that return bool, and they may start further evaluations. Reading a
 * converted value also changes members, so even reads must not run at the same time on several
 * threads.
 */
#pragma once

#include "foundation/config/SymbolTable.h"
#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <cstdint>
#include <memory>
#include <set>

class VORUDescriptor;

// The configuration image as 32 pages of 512 bytes, with its change marks. Names are looked
// up in the symbol table given; the table and the VORU descriptor belong to the firmware
// description and must outlive the model. Without a descriptor page packets are ignored.
class STDataModelSerial : public STDataModelBase
{
public:
    // A byte lies at page * 512 + offset in a block of 16384 bytes: page 3, offset 10 is byte
    // 1546.
    static constexpr int kPageCount = 32;
    static constexpr int kPageSize = 512;

    STDataModelSerial(const SymbolTable& symbols, const VORUDescriptor* descriptor);
    // A copied evaluator would still point to the variables of the model it came from.
    STDataModelSerial(const STDataModelSerial&) = delete;
    STDataModelSerial& operator=(const STDataModelSerial&) = delete;
    ~STDataModelSerial() override;

    bool getValue(const wxString& name, double& value, IntSet* offsets = nullptr) override;
    bool getValue(const wxString& name, QuorMatrix<double>& table) override;

    void setRawByName(const wxString& name, uint8_t value) override;
    void setByte(uint8_t value, int page, int offset, int source) override;
    void setBytes(const Symbol& symbol, const QuorMatrix<unsigned char>& bytes) override;
    uint8_t getRawData(int page, int offset) override;
    uint8_t getRawByName(const wxString& name) override;
    uint8_t getRaw(const Symbol& symbol) override;
    uint8_t* getPage(int page) override;
    void processPacket(const VORUPacket& packet, const STDataPageOffsets* protectedBytes = nullptr) override;
    bool writeChangedBytes(STDataIOBase& io) override;
    void requestChangedPages(STDataIOBase& io) override;
    bool isPageChanged(int page) const override;
    bool isOffsetChanged(int page, int offset) const override;
    bool isValidPage(int page) const override;
    int getPageCount() const override;
    int getPageSize(int page) const override;
    void reset() override;

    double getCellValue(const wxString& name, int row, int column) override;
    double getCellValue(const Symbol& symbol, int row, int column) override;
    double getValue(const Symbol& symbol, int cellIndex) override;
    double getValue(const wxString& name, int cellIndex) override;
    void setCellValue(const Symbol& symbol, int row, int column, double value) override;
    bool commitCell(const Symbol& symbol, STDataIOBase& io, int row, int column) override;
    void setRawModelData(const Symbol& symbol, int row, int column, uint8_t value) override;
    uint8_t getRawModelData(const Symbol& symbol, int row, int column) override;
    void copyPageTo(int page, STDataModelBase& other) override;
    void copyTo(STDataModelBase& other) override;
    int countChangedBytes() const override;

    const SymbolTable& getSymbols() const { return m_symbols; }

private:
    const Symbol* findSymbol(const wxString& name) const;
    // getRawData for an offset of any width.
    uint8_t rawAt(int page, int64_t offset);
    // The size bytes at the symbol's offset, most significant first, unsigned.
    uint32_t readRawScalar(const Symbol& symbol);
    // Takes a number already limited to the stored size; higher bits would be lost.
    void writeRawScalar(const Symbol& symbol, uint32_t raw);
    double toPhysical(const Symbol& symbol, double raw);
    double toRaw(const Symbol& symbol, double value);
    uint32_t getBitValue(const Symbol& symbol);
    double evaluateCalculated(const Symbol& symbol);
    void writeScalar(const Symbol& symbol, double raw);
    void writeArrayCell(const Symbol& symbol, int row, int column, double value);
    void writeBits(const Symbol& symbol, double value);
    void writeBack(const Symbol& symbol, double value);

    const SymbolTable& m_symbols;
    const VORUDescriptor* m_descriptor;
    std::unique_ptr<uint8_t[]> m_store;
    // One set per page, indexed directly, so the page must be checked before it is used.
    std::set<int> m_changedOffsets[kPageCount];
    // Lets sending and requesting skip unchanged pages. Both sets are sorted, so bytes go out in
    // ascending page and offset order.
    std::set<int> m_changedPages;
    // Declared before the evaluator that points to it, so that it is destroyed after it.
    VariableDataDH m_conversionVariables;
    RPNParser m_conversion;
    // How deep calculated values are being evaluated through one another.
    int m_calculationDepth = 0;
};
