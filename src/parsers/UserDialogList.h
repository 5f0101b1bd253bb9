#pragma once

#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

// One field of a user dialog: its label and the symbol it shows (empty for none).
class UserEditField
{
public:
    wxString label;
    wxString symbol;
    wxString enableCondition;
    wxString secondSymbol;
};

class UserDialog
{
public:
    wxString name;
    wxString title;
    int number = 0;
    std::vector<UserEditField> fields;
};

// The user dialogs of a description by name; owns them.
class UserDialogList
{
public:
    // Adds a dialog without fields unless one of that name exists.
    void addDialog(const wxString& name, const wxString& title, int number);
    UserDialog* findDialog(const wxString& name) const;
    // Appends a field to the named dialog; nothing when there is no such dialog.
    void addField(const wxString& dialogName, const wxString& label, const wxString& symbol,
                  const wxString& enableCondition, const wxString& secondSymbol);
    const std::map<wxString, std::unique_ptr<UserDialog>>& getDialogs() const { return m_dialogs; }
    void clear() { m_dialogs.clear(); }

private:
    std::map<wxString, std::unique_ptr<UserDialog>> m_dialogs;
};
