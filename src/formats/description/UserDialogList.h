#pragma once

#include "formats/description/UserDialog.h"

#include <wx/string.h>

#include <map>
#include <memory>

// The dialogs of a description by name. The first dialog line of a name wins; later lines of
// that name only add fields. Operations on a name without a dialog do nothing: field and help
// lines before the first dialog line have no dialog to go to.
class UserDialogList
{
public:
    using DialogMap = std::map<wxString, std::unique_ptr<UserDialog>>;

    UserDialogList() = default;
    UserDialogList(const UserDialogList&) = delete;
    UserDialogList& operator=(const UserDialogList&) = delete;
    // Frees the dialogs too, so a list nobody cleared leaks nothing.
    virtual ~UserDialogList() = default;

    // The dialog of that name: the one there already, else the new one.
    UserDialog* addDialog(const wxString& name, const wxString& title, int number);
    void addField(const wxString& dialogName, const wxString& label, const wxString& symbolName,
                  const wxString& extraText);
    void addField(const wxString& dialogName, const wxString& label, const wxString& symbolName,
                  const wxString& extraText, const wxString& secondSymbolName);
    UserDialog* findDialog(const wxString& name) const;
    // The first dialog in name order whose help topic is exactly the text.
    UserDialog* findDialogByHelpTopic(const wxString& topic) const;
    void setHelpTopic(const wxString& dialogName, const wxString& topic);
    void appendText(const wxString& dialogName, const wxString& line);
    void clear() { m_dialogs.clear(); }

    const DialogMap& getDialogs() const { return m_dialogs; }

private:
    DialogMap m_dialogs;
};
