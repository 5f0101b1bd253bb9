#include "parsers/UserDialogList.h"

wxIMPLEMENT_DYNAMIC_CLASS(UserDialog, wxObject);

void UserDialogList::addDialog(const wxString& name, const wxString& title, int number)
{
    if (m_dialogs.count(name))
        return;
    auto dialog = std::make_unique<UserDialog>();
    dialog->name = name;
    dialog->title = title;
    dialog->parameter = number;
    m_dialogs[name] = std::move(dialog);
}

UserDialog* UserDialogList::findDialog(const wxString& name) const
{
    const auto found = m_dialogs.find(name);
    return found == m_dialogs.end() ? nullptr : found->second.get();
}

void UserDialogList::addField(const wxString& dialogName, const wxString& label, const wxString& symbolName,
                              const wxString& enableCondition, const wxString& secondSymbolName)
{
    if (UserDialog* dialog = findDialog(dialogName))
        dialog->fields.push_back({label, symbolName, enableCondition, secondSymbolName});
}

void UserDialogList::setTopicHelp(const wxString& dialogName, const wxString& topic)
{
    if (UserDialog* dialog = findDialog(dialogName))
        dialog->topicHelp = topic;
}
