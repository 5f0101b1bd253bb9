/*
 * Collects menus by exact title; adding an item under a new title creates its menu.
 */
#include "parsers/UserMenuList.h"

UserMenu& UserMenuList::addMenu(const wxString& title)
{
    for (UserMenu& menu : m_menus)
    {
        if (menu.title == title)
            return menu;
    }
    m_menus.push_back(UserMenu{title, {}});
    // The reference lasts only until another menu is appended, which may move the elements.
    return m_menus.back();
}

void UserMenuList::addItem(const wxString& menuTitle, const wxString& target, const wxString& label)
{
    addMenu(menuTitle).items.push_back({target, label});
}
