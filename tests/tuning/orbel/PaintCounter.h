#pragma once

#include "toolkit/drawing/wxAgg2.h"

#include "support/EventPump.h"

#include <wx/event.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <functional>
#include <memory>

// Counts the paints a drawn widget gets, and draws it off screen the way its paint does.
class PaintCounter
{
public:
    void watch(wxWindow* window)
    {
        window->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            ++paints;
            e.Skip();
        });
    }
    // After the frame is shown: its first paint, then a settling pause.
    void waitFirstPaint()
    {
        EventPump::until([this] { return paints > 0; }, 3000);
        EventPump::forMs(100);
    }

    // The paints that follow the change: waited for when one is expected, so a loaded
    // machine gives it time; then a pause in which a stray second one would show.
    int paintsAfter(const std::function<void()>& change, int expected)
    {
        EventPump::forMs(50);
        const int before = paints;
        change();
        if (expected > 0)
            EventPump::until([&] { return paints >= before + expected; }, 3000);
        EventPump::forMs(200);
        return paints - before;
    }

    template <class Widget>
    static wxImage picture(Widget* widget)
    {
        wxAgg2 context(widget->GetSize(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        widget->draw(context);
        std::unique_ptr<wxImage> image(context.getImage(false));
        return *image;
    }

    int paints = 0;
};
