#pragma once

#include "foundation/common/QuorMatrix.h"
#include "formats/expressions/VariableData.h"

#include <wx/object.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <set>

class STDataIOBase;
class Symbol;
class VORUPacket;

// Page number to byte offsets in that page.
using STDataPageOffsets = std::map<int, std::set<int>>;

// A copy of the ECU's configuration memory with marks on the bytes the user side changed
// and no ECU answer has confirmed yet; values by symbol name; and a value source of the
// expression evaluator.
class STDataModelBase : public VariableData, public wxObject
{
public:
    // Where a byte write comes from.
    enum
    {
        // An edit: written and marked only when it differs.
        USER = 0,
        // Loading data: always written and marked.
        USER_FORCE_WRITE = 1,
        // An answer of the ECU: written when it differs, its mark removed.
        ECU = 2
    };

    ~STDataModelBase() override = default;

    virtual void setRawByName(const wxString& name, uint8_t value) = 0;
    virtual void setByte(uint8_t value, int page, int offset, int source) = 0;
    virtual void setBytes(const Symbol& symbol, const QuorMatrix<unsigned char>& bytes) = 0;
    virtual uint8_t getRawData(int page, int offset) = 0;
    virtual uint8_t getRawByName(const wxString& name) = 0;
    virtual uint8_t getRaw(const Symbol& symbol) = 0;
    // All 512 bytes; writes through it change no marks. Null for a page the image lacks.
    virtual uint8_t* getPage(int page) = 0;
    // The protected bytes are left as they are.
    virtual void processPacket(const VORUPacket& packet, const STDataPageOffsets* protectedBytes = nullptr) = 0;
    // True when every byte was taken for sending.
    virtual bool writeChangedBytes(STDataIOBase& io) = 0;
    virtual void requestChangedPages(STDataIOBase& io) = 0;
    virtual bool isPageChanged(int page) const = 0;
    virtual bool isOffsetChanged(int page, int offset) const = 0;
    virtual bool isValidPage(int page) const = 0;
    virtual int getPageCount() const = 0;
    virtual int getPageSize(int page) const = 0;
    virtual void reset() = 0;

    // -1e8 for a name the symbol table lacks.
    virtual double getCellValue(const wxString& name, int row, int column) = 0;
    virtual double getCellValue(const Symbol& symbol, int row, int column) = 0;
    virtual double getValue(const Symbol& symbol, int cellIndex) = 0;
    virtual double getValue(const wxString& name, int cellIndex) = 0;
    virtual void setCellValue(const Symbol& symbol, int row, int column, double value) = 0;
    // True when every byte of the value was taken for sending.
    virtual bool commitCell(const Symbol& symbol, STDataIOBase& io, int row, int column) = 0;
    virtual void setRawModelData(const Symbol& symbol, int row, int column, uint8_t value) = 0;
    virtual uint8_t getRawModelData(const Symbol& symbol, int row, int column) = 0;
    virtual void copyPageTo(int page, STDataModelBase& other) = 0;
    virtual void copyTo(STDataModelBase& other) = 0;
    // Page 0 is not counted.
    virtual int countChangedBytes() const = 0;

    using VariableData::getValue;

    wxDECLARE_ABSTRACT_CLASS(STDataModelBase);
};
