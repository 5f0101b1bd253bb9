#pragma once

#include <wx/string.h>

#include <vector>

// One menu entry: what it opens ("std_separator" for a separator) and its label.
class UserMenuItem
{
public:
    wxString target;
    wxString label;
};

class UserMenu
{
public:
    wxString title;
    std::vector<UserMenuItem> items;
};

// The user menus of a description in the order they were first named.
class UserMenuList
{
public:
    // The menu of that title, appended first when there is none.
    UserMenu& addMenu(const wxString& title);
    void addItem(const wxString& menuTitle, const wxString& target, const wxString& label);
    size_t getCount() const { return m_menus.size(); }
    UserMenu& getMenu(size_t index) { return m_menus[index]; }
    void clear() { m_menus.clear(); }

private:
    std::vector<UserMenu> m_menus;
};
