#pragma once

#include "bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"

#include <wx/event.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <thread>

// A context menu opened by a right click where the pointer stands, walked through the X server
// as a user walks it: `toSubmenu` Downs to the entry whose submenu Right opens, then `inSubmenu`
// Downs and Return. The keys go once `owner` hears the menu open; waits for `done`.
inline void chooseFromContextMenu(wxWindow* owner, int toSubmenu, int inSubmenu, const std::function<bool()>& done)
{
    std::thread keys;
    const auto typeKeys = [toSubmenu, inSubmenu] {
        const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        pause(400);
        // Off the menu, so that no entry is under the pointer.
        CanvasProbes::xdotool("mousemove_relative -- -40 -40");
        pause(200);
        for (int i = 0; i < toSubmenu; ++i)
        {
            CanvasProbes::xdotool("key Down");
            pause(80);
        }
        pause(70);
        CanvasProbes::xdotool("key Right");
        pause(300);
        for (int i = 0; i < inSubmenu; ++i)
        {
            CanvasProbes::xdotool("key Down");
            pause(80);
        }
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
