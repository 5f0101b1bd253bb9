/*
 * Keeps user dialogs by name and passes each change on to the dialog it names. The changes go
 * through findDialog, so one for an unknown name is dropped silently, and a dialog has to be added
 * before its fields, topic or text.
 */
#include "parsers/UserDialogList.h"

void UserDialogList::addDialog(const wxString& name, const wxString& title, int number)
{
    // The first declaration wins: a repeated name keeps the existing dialog with its fields and
    // title, and pointers already handed out stay valid.
    if (m_dialogs.count(name))
        return;
    m_dialogs[name] = std::make_unique<UserDialog>(name, title, number);
}

void UserDialogList::addField(const wxString& dialogName, const wxString& label, const wxString& symbolName,
                              const wxString& extraText)
{
    if (UserDialog* dialog = findDialog(dialogName))
        dialog->addField(label, symbolName, extraText);
}

void UserDialogList::addField(const wxString& dialogName, const wxString& label, const wxString& symbolName,
                              const wxString& extraText, const wxString& secondSymbolName)
{
    if (UserDialog* dialog = findDialog(dialogName))
        dialog->addField(label, symbolName, extraText, secondSymbolName);
}

UserDialog* UserDialogList::findDialog(const wxString& name) const
{
    const auto found = m_dialogs.find(name);
    return found == m_dialogs.end() ? nullptr : found->second.get();
}

UserDialog* UserDialogList::findDialogByHelpTopic(const wxString& topic) const
{
    // Walks in name order, so of two dialogs sharing a topic the one whose name sorts first is
    // returned.
    for (const auto& entry : m_dialogs)
    {
        if (entry.second->m_helpTopic == topic)
            return entry.second.get();
    }
    return nullptr;
}

void UserDialogList::setHelpTopic(const wxString& dialogName, const wxString& topic)
{
    if (UserDialog* dialog = findDialog(dialogName))
        dialog->setHelpTopic(topic);
}

void UserDialogList::appendText(const wxString& dialogName, const wxString& line)
{
    if (UserDialog* dialog = findDialog(dialogName))
        dialog->appendText(line);
}
