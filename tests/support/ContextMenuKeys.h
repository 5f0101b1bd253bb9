#pragma once

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// A context menu opened by a right click where the pointer stands, walked through the X server
// as a user walks it: `toSubmenu` Downs to the entry whose submenu Right opens, then `inSubmenu`
// Downs and Return. The keys go once `owner` hears the menu open; waits for `done`.
inline void chooseFromContextMenu(wxWindow* owner, int toSubmenu, int inSubmenu, const std::function<bool()>& done)
{
    std::thread keys;
    const auto typeKeys = [toSubmenu, inSubmenu] {
        const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        const auto down = [&pause](int times) {
            for (int i = 0; i < times; ++i)
            {
                CanvasProbes::xdotool("key Down");
                pause(80);
            }
        };
        pause(400);
        // Off the menu, so that no entry is under the pointer.
        CanvasProbes::xdotool("mousemove_relative -- -40 -40");
        pause(200);
        down(toSubmenu);
        pause(70);
        CanvasProbes::xdotool("key Right");
        pause(300);
        down(inSubmenu);
        pause(200);
        CanvasProbes::xdotool("key Return");
    };
    const auto opened = [&](wxMenuEvent& event) {
        if (!keys.joinable())
            keys = std::thread(typeKeys);
        event.Skip();
    };
    owner->Bind(wxEVT_MENU_OPEN, opened);
    CanvasProbes::xdotool("click 3");
    EventPump::until(done, 8000);
    owner->Unbind(wxEVT_MENU_OPEN, opened);
    if (keys.joinable())
        keys.join();
    EventPump::forMs(300);
}

// An entry of a context menu as the keys reach it, and the labels its submenu lists.
struct ContextMenuEntry
{
    wxString label;
    std::vector<wxString> submenu;
};

// The context menu a right click where the pointer stands opens, read while it is shown: its
// entries the Down key stops at (no separator, no disabled entry), in order. Escape, through
// the X server, closes it again; empty when no menu opened.
inline std::vector<ContextMenuEntry> contextMenuEntries(wxWindow* owner)
{
    std::vector<ContextMenuEntry> entries;
    std::thread keys;
    std::atomic<bool> closed{false};
    const auto opened = [&](wxMenuEvent& event) {
        if (!keys.joinable() && event.GetMenu() != nullptr)
        {
            for (wxMenuItem* item : event.GetMenu()->GetMenuItems())
            {
                if (item->IsSeparator() || !item->IsEnabled())
                    continue;
                ContextMenuEntry entry{item->GetItemLabelText(), {}};
                if (wxMenu* submenu = item->GetSubMenu())
                    for (wxMenuItem* inner : submenu->GetMenuItems())
                        entry.submenu.push_back(inner->GetItemLabelText());
                entries.push_back(entry);
            }
            keys = std::thread([&closed] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                CanvasProbes::xdotool("key Escape");
                closed = true;
            });
        }
        event.Skip();
    };
    owner->Bind(wxEVT_MENU_OPEN, opened);
    CanvasProbes::xdotool("click 3");
    EventPump::until([&] { return closed.load(); }, 8000);
    owner->Unbind(wxEVT_MENU_OPEN, opened);
    if (keys.joinable())
        keys.join();
    EventPump::forMs(300);
    return entries;
}

// Where the widget's own context menu, as it builds it now, holds submenu > entry for the keys
// of chooseFromContextMenu: the submenu's place among the entries the Down key stops at (as
// contextMenuEntries lists them), and the entry's place in the submenu; -1 for what it does not
// hold.
struct ContextMenuPlace
{
    int submenu = -1;
    int entry = -1;
};

template <typename Widget>
ContextMenuPlace contextMenuPlace(Widget* widget, const wxString& submenu, const wxString& entry)
{
    ContextMenuPlace place;
    {
        std::unique_ptr<wxMenu> menu(widget->createContextMenu());
        int position = 0;
        for (wxMenuItem* item : menu->GetMenuItems())
        {
            if (item->IsSeparator() || !item->IsEnabled())
                continue;
            if (item->GetItemLabelText() == submenu && item->GetSubMenu() != nullptr)
            {
                place.submenu = position;
                for (size_t i = 0; i < item->GetSubMenu()->GetMenuItemCount(); ++i)
                    if (item->GetSubMenu()->FindItemByPosition(i)->GetItemLabelText() == entry)
                        place.entry = static_cast<int>(i);
            }
            ++position;
        }
        widget->releaseMenuIds();
    }
    return place;
}
