/*
 * Turns arrow keys into moves or size changes of a window and passes them on to its gauge group.
 * OnKeyDown changes the window and returns what it did; sendGroupCommand takes that result and
 * sends the matching delta, or else queues the saved key for the group's handler. OnKeyDown
 * therefore has to run first.
 */
#include "viewers/widgets/WindowHelper.h"

#include "toolkit/bitmapcanvas/WindowTipper.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/geometry/GeometryVariants.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"

#include <wx/window.h>

#include <algorithm>
#include <cmath>

WindowHelper::WindowHelper(wxWindow* window, WindowTipper* tipper)
    : m_window(window)
    , m_tipper(tipper)
    , m_senderId(window != nullptr ? window->GetId() : wxID_ANY)
{
    // The baseline for the group deltas; neither OnKeyDown nor sendGroupCommand moves it, so
    // deltas count from construction.
    if (m_window != nullptr)
    {
        m_position = m_window->GetPosition();
        m_size = m_window->GetSize();
    }
}

WindowHelper::~WindowHelper() = default;

int WindowHelper::OnKeyDown(wxKeyEvent& event)
{
    // Cloned because the event does not outlive its handler. It is saved before any early return,
    // so that keys not used here can still be forwarded.
    m_lastKey.reset(static_cast<wxKeyEvent*>(event.Clone()));
    if (m_window == nullptr)
        return NOTHING;
    int dx = 0;
    int dy = 0;
    switch (event.GetKeyCode())
    {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        dx = -1;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        dx = 1;
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        dy = -1;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        dy = 1;
        break;
    default:
        return NOTHING;
    }
    // Alt and Meta belong to other commands.
    if (event.AltDown() || event.MetaDown())
        return NOTHING;
    // Ctrl+Left gives dx = -10, a plain Left -1.
    const int step = event.ControlDown() ? 10 : 1;
    dx *= step;
    dy *= step;

    // Without Shift the arrows move the window; with Shift they size it.
    if (!event.ShiftDown())
    {
        const wxPoint position = m_window->GetPosition() + wxPoint(dx, dy);
        m_window->Move(position);
        if (m_tipper != nullptr)
            m_tipper->showTip(wxString::Format(wxS("xpos=%i\nypos=%i"), position.x, position.y), 1000, true);
        return MOVED;
    }

    const wxSize old = m_window->GetSize();
    // Never below one pixel: a width of 5 less 10 becomes 1, not -5.
    int width = std::max(1, old.GetWidth() + dx);
    int height = std::max(1, old.GetHeight() + dy);
    // The ratio is width over height, and the side the key changed leads. At ratio 2, Shift+Right
    // on 100 by 50 gives width 101 and height 50.5, rounded to 51. A ratio of 0 or less leaves the
    // sides independent.
    if (m_aspectRatio > 0.0)
    {
        if (dx != 0)
            height = std::max(1, static_cast<int>(std::lround(width / m_aspectRatio)));
        else
            width = std::max(1, static_cast<int>(std::lround(height * m_aspectRatio)));
    }
    m_window->SetSize(-1, -1, width, height, wxSIZE_USE_EXISTING);
    if (m_tipper != nullptr)
        m_tipper->showTip(wxString::Format(wxS("width=%i\nheight=%i"), width, height), 1000, true);
    return SIZED;
}

void WindowHelper::sendGroupCommand(GaugeGroupManagerIF* manager, int result, const wxString& groupName, bool forward)
{
    if (manager == nullptr || m_window == nullptr)
        return;
    if (result == MOVED || result == SIZED)
    {
        wxVariantHash command;
        command[wxS("groupname")] = groupName;
        command[wxS("sender_id")] = static_cast<long>(m_senderId);
        command[wxS("target_id")] = wxS("0");
        if (result == MOVED)
        {
            command[wxS("cmd")] = GaugeGroupManagerIF::kCommandMove;
            // Sent as a difference, not a place: from (10, 10) to (11, 10) it is (1, 0).
            command[wxS("deltapos")] = wxPointExToVariant(wxPointEx(m_window->GetPosition() - m_position));
        }
        else
        {
            command[wxS("cmd")] = GaugeGroupManagerIF::kCommandSize;
            command[wxS("deltasize")] = wxSizeExToVariant(wxSizeEx(m_window->GetSize() - m_size));
        }
        manager->sendGroupCommand(command);
        return;
    }
    if (!forward || !m_lastKey)
        return;
    // AddPendingEvent queues a copy, so the saved key stays with this helper.
    if (wxEvtHandler* handler = manager->getGroupHandler(groupName))
        handler->AddPendingEvent(*m_lastKey);
}
