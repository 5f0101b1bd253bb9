/*
 * Keeps the dialogs in a map sorted by name and forwards fields, help topics and text lines to the
 * dialog they name. A dialog must be added before anything can be attached to it, since the
 * forwarding methods look it up first and drop the call when the lookup fails.
 */
#include "formats/description/UserDialogList.h"

UserDialog* UserDialogList::addDialog(const wxString& name, const wxString& title, int number)
{
    // One walk of the map finds the name or the place for it.
    const auto place = m_dialogs.lower_bound(name);
    // The lower bound is the first key not less than the name, so it is either the name itself or
    // the spot to insert before. A repeated name keeps its first title and number.
    if (place != m_dialogs.end() && place->first == name)
        return place->second.get();
    return m_dialogs.emplace_hint(place, name, std::make_unique<UserDialog>(name, title, number))->second.get();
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
    // The map is keyed by name, not topic, so this has to walk the dialogs.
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
