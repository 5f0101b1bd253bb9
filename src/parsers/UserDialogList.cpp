#include "parsers/UserDialogList.h"

void UserDialogList::addDialog(const wxString& name, const wxString& title, int number)
{
    if (m_dialogs.count(name))
        return;
    auto dialog = std::make_unique<UserDialog>();
    dialog->name = name;
    dialog->title = title;
    dialog->number = number;
    m_dialogs[name] = std::move(dialog);
}

UserDialog* UserDialogList::findDialog(const wxString& name) const
{
    const auto found = m_dialogs.find(name);
    return found == m_dialogs.end() ? nullptr : found->second.get();
}

void UserDialogList::addField(const wxString& dialogName, const wxString& label, const wxString& symbol,
                              const wxString& enableCondition, const wxString& secondSymbol)
{
    UserDialog* dialog = findDialog(dialogName);
    if (dialog)
        dialog->fields.push_back({label, symbol, enableCondition, secondSymbol});
}
