#pragma once

#include "foundation/common/GraphNode.h"
#include "foundation/common/Math.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

class SymbolGroup;

// One named item of a firmware description: a scalar, an array, a bit field of a raw number
// or a value calculated from other items. It says where the raw bytes lie and how they
// become a value; it holds no value itself. Its name is its graph node's name.
class Symbol : public GraphNode
{
public:
    Symbol() = default;
    Symbol(const Symbol&) = default;
    Symbol& operator=(const Symbol&) = default;
    ~Symbol() override = default;

    // Texts are taken by value and swapped in: the toolkit's strings do not move, and the
    // readers pass temporaries.
    void setDefinition(wxString name, wxString units, bool isConst, int pageNo, int offset);
    void setScaling(double scale, double trans, double lo, double hi, int digits);
    void setStorage(bool isSigned, int sizeOf);
    void setArrayShape(bool xOrder, int order, int columns, int rows);
    void setBits(int bitLo, int bitHi, int bitOfs, const wxArrayString& names);
    void setExpression(wxString name, wxString expr);
    void setRawConversion(const wxString& fromRaw, const wxString& toRaw);

    int getOffset() const { return m_offset; }
    // "BIT", "ARRAY", "EXPR" or "SCALAR", tested in that order.
    wxString getTypeName() const;
    // Page, then offset, then kind text; symbols equal in all three are in no order.
    static bool isPlacedBefore(const Symbol& a, const Symbol& b);
    wxString toString() const;
    // The bit field's bits in place; 255 when the symbol has no bit range.
    uint32_t getBitMask() const;
    // The arrays that configuration files list element by element (h, h_r, h5).
    bool isConfigArray() const;
    // Axes (h_r, v_k), which the configuration-file writer leaves out.
    bool isAxisArray() const;
    // h5 gives "h" and 5.
    static bool splitConfigArrayName(const wxString& name, wxString& letter, int& number);

    static Symbol* newArray(const wxString& name, int columns, int rows, int pageNo, int offset);
    static Symbol* newConstant(const wxString& name, int pageNo, int offset, int recordId = -1);

    // The most cells an array may have: far beyond any table of an ECU page (the sample
    // firmware's largest has 224), small enough that a cell apiece of memory stays harmless.
    static constexpr int64_t kMaxArrayCells = 65536;
    // Columns times rows, without overflow; 0 when either is not positive.
    int64_t cellCount() const;
    // The description's linear conversion between a stored number and the value shown.
    double rawToValue(double raw) const { return Math::rawToValue(raw, m_scale, m_trans); }
    double valueToRaw(double value) const { return Math::valueToRaw(value, m_scale, m_trans); }

    wxString m_hiText;
    wxString m_loText;
    wxString m_aliasName;
    wxString m_units;
    bool m_isConst = false;
    int m_pageNo = 0;
    int m_offset = -1;
    int m_sizeOf = 1;
    bool m_signed = false;
    double m_scale = 1.0;
    double m_trans = 0.0;
    int m_digits = 0;
    double m_lo = 0.0;
    double m_hi = 0.0;
    bool m_xOrder = true;
    int m_order = 0;
    int m_shape[2] = {1, 1};
    int m_bitLo = -1;
    int m_bitHi = -1;
    int m_bitOfs = 0;
    wxArrayString m_bitFields;
    wxString m_expr;
    // A calculated constant's write-back: the expression that turns an entered value into
    // the stored one, and the name of the symbol the result is stored into.
    wxString m_extra1;
    wxString m_extra2;
    SymbolGroup* m_group = nullptr;
    int m_groupParam = -1;
    bool m_found = false;
    int m_recordId = -1;
    wxString m_fromRaw;
    wxString m_toRaw;
    wxString m_bitExpr;
};
