#pragma once

#include "support/EventPump.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <initializer_list>
#include <string>

// The main window's menus as a user works them: clicks through the X server on the rows GTK
// shows, so a greyed row does nothing, as it does for the user. GTK is looked up at run time:
// the tests do not link it themselves.
namespace MenuClicks
{
namespace detail
{
struct Allocation
{
    int x, y, width, height;
};

template <class Function>
Function gtk(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

inline bool mapped(void* widget)
{
    auto isMapped = gtk<int (*)(void*)>("gtk_widget_get_mapped");
    return widget != nullptr && isMapped != nullptr && isMapped(widget) != 0;
}

// The middle of the widget on the screen; false while it is not on the screen.
inline bool middleOf(void* widget, wxPoint& point)
{
    auto windowOf = gtk<void* (*)(void*)>("gtk_widget_get_window");
    auto originOf = gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    auto allocationOf = gtk<void (*)(void*, Allocation*)>("gtk_widget_get_allocation");
    if (!mapped(widget) || windowOf == nullptr || originOf == nullptr || allocationOf == nullptr)
        return false;
    void* window = windowOf(widget);
    if (window == nullptr)
        return false;
    int x = 0, y = 0;
    originOf(window, &x, &y);
    Allocation allocation{};
    allocationOf(widget, &allocation);
    if (allocation.width <= 1 || allocation.height <= 1)
        return false;
    point = wxPoint(x + allocation.x + allocation.width / 2, y + allocation.y + allocation.height / 2);
    return true;
}

// Waits until the widget is on the screen, then puts the pointer on its middle and clicks
// there unless only hovering (a row with a submenu opens it under the pointer; a click on it
// could close it again).
inline bool pointAt(void* widget, bool click)
{
    wxPoint point;
    if (!EventPump::until([&] { return middleOf(widget, point); }, 5000))
        return false;
    // A menu that has just opened takes its rows' clicks once it has settled.
    EventPump::forMs(150);
    middleOf(widget, point);
    wxUIActionSimulator mouse;
    mouse.MouseMove(point);
    EventPump::forMs(100);
    if (click)
        mouse.MouseClick();
    EventPump::forMs(100);
    return true;
}

inline wxMenuItem* rowOf(wxMenu* menu, const wxString& label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetItemLabelText() == label)
            return item;
    return nullptr;
}
}

// Whether GTK shows the row as one that can be chosen; false for a row the bar does not hold.
inline bool rowEnabled(wxFrame* frame, int id)
{
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenuItem* item = bar ? bar->FindItem(id) : nullptr;
    auto sensitive = detail::gtk<int (*)(void*)>("gtk_widget_get_sensitive");
    return item != nullptr && item->GetMenuItem() != nullptr && sensitive != nullptr &&
           sensitive(item->GetMenuItem()) != 0;
}

namespace detail
{
// The menu reached by the path's first `steps` names, looked up anew each time: the window may
// rebuild its menus (a reconnection does) while the pointer works them. Null when it is not there.
inline wxMenu* menuAt(wxFrame* frame, std::initializer_list<const char*> path, size_t steps)
{
    wxMenuBar* bar = frame->GetMenuBar();
    auto step = path.begin();
    const int index = bar != nullptr ? bar->FindMenu(*step) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return nullptr;
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    for (++step; menu != nullptr && static_cast<size_t>(step - path.begin()) < steps; ++step)
    {
        wxMenuItem* row = rowOf(menu, *step);
        menu = row != nullptr ? row->GetSubMenu() : nullptr;
    }
    return menu;
}
}

// Opens the menu of the bar, then each submenu of the path, and clicks its last row. The
// step that could not be taken is the message; empty when the last row was clicked (which
// does nothing when the row is greyed).
inline std::string choose(wxFrame* frame, std::initializer_list<const char*> path)
{
    wxMenuBar* bar = frame->GetMenuBar();
    if (bar == nullptr || path.size() < 2)
        return "no menu bar";
    wxMenu* menu = detail::menuAt(frame, path, 1);
    if (menu == nullptr)
        return std::string("no menu ") + *path.begin();
    if (!detail::pointAt(menu->m_owner, true))
        return std::string("the bar's ") + *path.begin() + " is not on the screen";
    for (size_t i = 1; i < path.size(); ++i)
    {
        const char* name = *(path.begin() + i);
        menu = detail::menuAt(frame, path, i);
        if (menu == nullptr)
            return std::string("the menus were built anew before the row ") + name;
        wxMenuItem* row = detail::rowOf(menu, name);
        if (row == nullptr)
            return std::string("no row ") + name;
        // Read before the pointer moves: the row may be gone after.
        const bool leaf = row->GetSubMenu() == nullptr;
        if (!detail::pointAt(row->GetMenuItem(), leaf))
            return std::string("the row ") + name + " is not on the screen";
        if (leaf && i + 1 != path.size())
            return std::string("the row ") + name + " has no submenu";
    }
    return std::string();
}

// Closes whatever menu is open, as Escape does.
inline void closeOpenMenus()
{
    wxUIActionSimulator keys;
    for (int i = 0; i < 3; ++i)
    {
        keys.Char(WXK_ESCAPE);
        EventPump::forMs(50);
    }
}
}
