#pragma once

#include <wx/string.h>

#include <vector>

// One menu entry: the description item it opens ("std_separator" for a separator), its text
// in the menu, a number kept with it and the condition that enables it (empty: always).
class UserMenuItem
{
public:
    wxString name;
    wxString label;
    wxInt32 number = 0;
    wxString condition;
};

class UserMenu
{
public:
    // Texts are taken by value and swapped in: the toolkit's strings do not move.
    void addItem(wxString itemName, wxString label, int number = 0, wxString condition = wxString());
    // Appends an empty item to fill in place.
    UserMenuItem& newItem();
    // Null when the index is not below the number of items.
    UserMenuItem* getItem(size_t index);
    const UserMenuItem* getItem(size_t index) const;
    size_t getItemCount() const { return items.size(); }

    wxString name;
    std::vector<UserMenuItem> items;
};

// The user menus of a description in the order they were first named.
class UserMenuList
{
public:
    // The index of the first menu of exactly that name, or -1.
    int findMenu(const wxString& name) const;
    // Appends a menu without items unless one of that name exists.
    void addMenu(const wxString& name);
    // Appends the item to the named menu, appending that menu first when there is none. The
    // item stays where it is until the next item of that menu.
    const UserMenuItem& addItem(const wxString& menuName, wxString itemName, wxString label, int number = 0,
                                wxString condition = wxString());
    size_t getCount() const { return m_menus.size(); }
    // Null when the index is not below the number of menus.
    UserMenu* getMenu(size_t index) { return index < m_menus.size() ? &m_menus[index] : nullptr; }
    const UserMenu* getMenu(size_t index) const { return index < m_menus.size() ? &m_menus[index] : nullptr; }
    void clear() { m_menus.clear(); }

private:
    std::vector<UserMenu> m_menus;
};
