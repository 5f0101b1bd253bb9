#pragma once

#include <wx/string.h>

// One field line of a user dialog: the label, the symbol it shows (empty for a label alone),
// the third item passed on untouched to the control that shows it, and a second symbol.
class UserEditField
{
public:
    UserEditField() = default;
    UserEditField(const wxString& label, const wxString& symbolName, const wxString& extraText);
    UserEditField(const wxString& label, const wxString& symbolName, const wxString& extraText,
                  const wxString& secondSymbolName);
    UserEditField(const UserEditField&) = default;
    UserEditField& operator=(const UserEditField&) = default;
    virtual ~UserEditField() = default;

    wxString m_label;
    wxString m_symbolName;
    wxString m_secondSymbolName;
    wxString m_extraText;
};
