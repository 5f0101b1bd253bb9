#include "foundation/config/Symbol.h"

namespace
{
bool isDecimalDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}
}

void Symbol::setDefinition(wxString name, wxString units, bool isConst, int pageNo, int offset)
{
    m_name.swap(name);
    m_units.swap(units);
    m_isConst = isConst;
    m_pageNo = pageNo;
    m_offset = offset;
}

void Symbol::setScaling(double scale, double trans, double lo, double hi, int digits)
{
    m_scale = scale;
    m_trans = trans;
    m_lo = lo;
    m_hi = hi;
    m_digits = digits;
}

void Symbol::setStorage(bool isSigned, int sizeOf)
{
    m_signed = isSigned;
    m_sizeOf = sizeOf;
}

void Symbol::setArrayShape(bool xOrder, int order, int columns, int rows)
{
    m_xOrder = xOrder;
    m_order = order;
    m_shape[0] = columns;
    m_shape[1] = rows;
}

int64_t Symbol::cellCount() const
{
    if (m_shape[0] <= 0 || m_shape[1] <= 0)
        return 0;
    return int64_t(m_shape[0]) * m_shape[1];
}

void Symbol::setBits(int bitLo, int bitHi, int bitOfs, const wxArrayString& names)
{
    m_bitLo = bitLo;
    m_bitHi = bitHi;
    m_bitOfs = bitOfs;
    m_bitFields = names;
}

void Symbol::setExpression(wxString name, wxString expr)
{
    m_name.swap(name);
    m_expr.swap(expr);
}

void Symbol::setRawConversion(const wxString& fromRaw, const wxString& toRaw)
{
    m_fromRaw = fromRaw;
    m_toRaw = toRaw;
}

wxString Symbol::getTypeName() const
{
    if (m_bitLo != -1)
        return "BIT";
    if (m_order != 0)
        return "ARRAY";
    if (!m_expr.empty())
        return "EXPR";
    return "SCALAR";
}

bool Symbol::isPlacedBefore(const Symbol& a, const Symbol& b)
{
    if (a.m_pageNo != b.m_pageNo)
        return a.m_pageNo < b.m_pageNo;
    if (a.getOffset() != b.getOffset())
        return a.getOffset() < b.getOffset();
    return a.getTypeName() < b.getTypeName();
}

wxString Symbol::toString() const
{
    if (!m_expr.empty())
        return wxString::Format("name: %s, expr: %s", m_name, m_expr);
    wxString text = wxString::Format(
        "Name : %s ; Units : %s ;Const : %d ;PageNo : %d ;Offset : %d ; SizeOf : %d ; Signed : %d ; ", m_name,
        m_units, m_isConst ? 1 : 0, m_pageNo, m_offset, m_sizeOf, m_signed ? 1 : 0);
    if (m_bitLo == -1)
    {
        text += wxString::Format("Scale : %f ; Trans : %f ; Lo : %f ; Hi : %f ; Digits : %d ; ", m_scale, m_trans,
                                 m_lo, m_hi, m_digits);
        if (m_order != 0)
            text += wxString::Format("xOrder : %d ; order : %d ; shape[0] : %d ; shpae[1] : %d ; ", m_xOrder ? 1 : 0,
                                     m_order, m_shape[0], m_shape[1]);
    }
    else
    {
        text += wxString::Format("BitLo : %d ; BitHi : %d ; BitOfs : %d ; ", m_bitLo, m_bitHi, m_bitOfs);
        text += "BitFields : ";
        for (const wxString& name : m_bitFields)
            text += name + ", ";
    }
    return text;
}

uint32_t Symbol::getBitMask() const
{
    if (m_bitLo < 0 || m_bitHi < 0)
        return 255;
    uint32_t mask = 0;
    for (int bit = m_bitLo; bit <= m_bitHi && bit <= 31; ++bit)
        mask |= uint32_t(1) << bit;
    return mask;
}

bool Symbol::isConfigArray() const
{
    if (m_order == 0)
        return false;
    const int underscore = m_name.Find('_');
    const wxString head = underscore == wxNOT_FOUND ? m_name : m_name.Left(underscore);
    if (head.length() == 1)
        return true;
    return m_name.length() == 2 && isDecimalDigit(m_name[1]);
}

bool Symbol::isAxisArray() const
{
    const int underscore = m_name.Find('_');
    const wxString tail = underscore == wxNOT_FOUND ? wxString() : m_name.Mid(underscore + 1);
    return tail == "r" || tail == "k";
}

bool Symbol::splitConfigArrayName(const wxString& name, wxString& letter, int& number)
{
    if (name.length() != 2 || !isDecimalDigit(name[1]))
        return false;
    letter = name.Left(1);
    number = static_cast<int>(name[1].GetValue() - '0');
    return true;
}

Symbol* Symbol::newArray(const wxString& name, int columns, int rows, int pageNo, int offset)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, wxString(), true, pageNo, offset);
    symbol->setArrayShape(true, rows == 1 ? 1 : 2, columns, rows);
    return symbol;
}

Symbol* Symbol::newConstant(const wxString& name, int pageNo, int offset, int recordId)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, wxString(), true, pageNo, offset);
    if (recordId != -1)
        symbol->m_recordId = recordId;
    return symbol;
}
