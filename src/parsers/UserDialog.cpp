/*
 * Builds up one user dialog: edit fields are appended in call order and read back by index, and
 * its text grows line by line.
 */
#include "parsers/UserDialog.h"

#include <memory>

wxIMPLEMENT_CLASS(UserDialog, wxObject);

UserDialog::UserDialog(const wxString& name, const wxString& title, int number)
    : m_name(name), m_title(title), m_number(number)
{
}

void UserDialog::addField(const wxString& label, const wxString& symbolName, const wxString& extraText)
{
    m_fields.Add(std::make_unique<UserEditField>(label, symbolName, extraText));
}

void UserDialog::addField(const wxString& label, const wxString& symbolName, const wxString& extraText,
                          const wxString& secondSymbolName)
{
    m_fields.Add(std::make_unique<UserEditField>(label, symbolName, extraText, secondSymbolName));
}

UserEditField* UserDialog::getField(wxUint16 index) const
{
    return m_fields.at(index);
}

void UserDialog::appendText(const wxString& line)
{
    m_text += line;
    m_text += '\n';
    // The search covers the whole text, not just the new line, and removes one break per call:
    // appending "a<br>" to an empty text leaves "a" and a newline.
    const int at = m_text.Find("<br>");
    if (at != wxNOT_FOUND)
        m_text.erase(size_t(at), 4);
}
