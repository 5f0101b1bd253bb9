#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

// One field of a user dialog: its label, the symbol it edits (empty for a label alone), the
// condition that enables it and the second symbol a bit-field selection works with.
class UserEditField
{
public:
    wxString label;
    wxString symbolName;
    wxString enableCondition;
    wxString secondSymbolName;
};

class UserDialog : public wxObject
{
public:
    ~UserDialog() override = default;

    wxString name;
    wxString title;
    wxInt32 parameter = 0;
    wxString topicHelp;
    std::vector<UserEditField> fields;

private:
    wxDECLARE_DYNAMIC_CLASS(UserDialog);
};

// The user dialogs of a description by name; owns them.
class UserDialogList
{
public:
    // Adds a dialog without fields unless one of that name exists.
    void addDialog(const wxString& name, const wxString& title, int number);
    UserDialog* findDialog(const wxString& name) const;
    // Appends a field to the named dialog; nothing when there is no such dialog.
    void addField(const wxString& dialogName, const wxString& label, const wxString& symbolName,
                  const wxString& enableCondition, const wxString& secondSymbolName);
    // Nothing when there is no such dialog.
    void setTopicHelp(const wxString& dialogName, const wxString& topic);
    const std::map<wxString, std::unique_ptr<UserDialog>>& getDialogs() const { return m_dialogs; }
    void clear() { m_dialogs.clear(); }

private:
    std::map<wxString, std::unique_ptr<UserDialog>> m_dialogs;
};
