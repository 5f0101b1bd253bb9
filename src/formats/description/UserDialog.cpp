/*
 * Builds up one dialog: fields are assembled on the heap by swapping texts in and then handed to
 * the field array, while text lines collect in a single string.
 */
#include "formats/description/UserDialog.h"

#include <memory>
#include <utility>

wxIMPLEMENT_CLASS(UserDialog, wxObject);

UserDialog::UserDialog(const wxString& name, const wxString& title, int number)
    : m_name(name), m_title(title), m_number(number)
{
}

namespace
{
// Leaves the four passed strings with the new field's empty texts, so callers must hand in strings
// they own.
std::unique_ptr<UserEditField> swappedField(wxString& label, wxString& symbolName, wxString& extraText,
                                            wxString& secondSymbolName)
{
    auto field = std::make_unique<UserEditField>();
    field->m_label.swap(label);
    field->m_symbolName.swap(symbolName);
    field->m_extraText.swap(extraText);
    field->m_secondSymbolName.swap(secondSymbolName);
    return field;
}
}

void UserDialog::addField(wxString label, wxString symbolName, wxString extraText)
{
    // The helper swaps through a non-const reference, which needs a named string.
    wxString noSecond;
    m_fields.Add(swappedField(label, symbolName, extraText, noSecond));
}

void UserDialog::addField(wxString label, wxString symbolName, wxString extraText, wxString secondSymbolName)
{
    m_fields.Add(swappedField(label, symbolName, extraText, secondSymbolName));
}

UserEditField* UserDialog::getField(wxUint16 index) const
{
    return m_fields.at(index);
}

void UserDialog::appendText(const wxString& line)
{
    m_text += line;
    m_text += '\n';
    // With "a\n" stored, the line "b<br>c" gives "a\nb<br>c\n" and then "a\nbc\n".
    const int at = m_text.Find("<br>");
    if (at != wxNOT_FOUND)
        m_text.erase(size_t(at), 4);
}
