/*
 * Both constructors copy their texts. The longer one initialises the second symbol before the
 * extra text, following the member order rather than the parameter order.
 */
#include "formats/description/UserEditField.h"

UserEditField::UserEditField(const wxString& label, const wxString& symbolName, const wxString& extraText)
    : m_label(label), m_symbolName(symbolName), m_extraText(extraText)
{
}

UserEditField::UserEditField(const wxString& label, const wxString& symbolName, const wxString& extraText,
                             const wxString& secondSymbolName)
    : m_label(label), m_symbolName(symbolName), m_secondSymbolName(secondSymbolName), m_extraText(extraText)
{
}
