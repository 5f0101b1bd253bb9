/*
 * Stores menus in a vector in order of first mention and finds them by a linear search on the
 * name. Items reach a menu either through the list, which creates the menu on demand, or directly
 * through the menu; both ways append an empty item and swap the texts into it.
 */
#include "formats/description/UserMenuList.h"

#include "formats/filereaders/AppendBySwapping.h"

#include <utility>

namespace
{
void fillItem(UserMenuItem& item, wxString& itemName, wxString& label, int number, wxString& condition)
{
    item.name.swap(itemName);
    item.label.swap(label);
    item.number = number;
    item.condition.swap(condition);
}
}

int UserMenuList::findMenu(const wxString& name) const
{
    for (size_t i = 0; i < m_menus.size(); ++i)
    {
        if (m_menus[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void UserMenuList::addMenu(const wxString& name)
{
    if (findMenu(name) < 0)
        m_menus.push_back(UserMenu{name, {}});
}

const UserMenuItem& UserMenuList::addItem(const wxString& menuName, wxString itemName, wxString label, int number,
                                          wxString condition)
{
    int index = findMenu(menuName);
    if (index < 0)
    {
        // The new menu is the last one, so its index is the size less one: 2 after a third menu.
        m_menus.push_back(UserMenu{menuName, {}});
        index = static_cast<int>(m_menus.size()) - 1;
    }
    UserMenuItem& item = m_menus[static_cast<size_t>(index)].newItem();
    fillItem(item, itemName, label, number, condition);
    return item;
}

void UserMenu::addItem(wxString itemName, wxString label, int number, wxString condition)
{
    fillItem(newItem(), itemName, label, number, condition);
}

UserMenuItem& UserMenu::newItem()
{
    // The swap has to cover each member of UserMenuItem; a member added to the class belongs here
    // and in fillItem too.
    return appendBySwapping(items, [](UserMenuItem& a, UserMenuItem& b) {
        a.name.swap(b.name);
        a.label.swap(b.label);
        std::swap(a.number, b.number);
        a.condition.swap(b.condition);
    });
}

UserMenuItem* UserMenu::getItem(size_t index)
{
    return index < items.size() ? &items[index] : nullptr;
}

const UserMenuItem* UserMenu::getItem(size_t index) const
{
    return index < items.size() ? &items[index] : nullptr;
}
