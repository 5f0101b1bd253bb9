#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

class GaugeGroupManagerIF;
class WindowTipper;
class wxWindow;

// Moves and sizes a window with the arrow keys and passes the change on to the window's gauge
// group. Keys:
//   arrow                move by 1 pixel          Ctrl+arrow        move by 10 pixels
//   Shift+arrow          size by 1 pixel          Ctrl+Shift+arrow  size by 10 pixels
// Left/Right change x or the width, Up/Down y or the height (Right and Down grow). With a
// positive aspect ratio (width / height) a size change keeps it; sizes stay at least 1.
class WindowHelper
{
public:
    // Remembers the window's position and size; the tipper may be null.
    WindowHelper(wxWindow* window, WindowTipper* tipper);
    ~WindowHelper();

    WindowHelper(const WindowHelper&) = delete;
    WindowHelper& operator=(const WindowHelper&) = delete;

    enum Result
    {
        NOTHING = 0,
        MOVED = 1,
        SIZED = 2
    };

    // -1 leaves the proportions free.
    void setAspectRatio(double ratio) { m_aspectRatio = ratio; }
    double getAspectRatio() const { return m_aspectRatio; }
    // The "sender_id" of the commands; the window's id unless set.
    void setSenderId(int id) { m_senderId = id; }

    // MOVED, SIZED or NOTHING for a key it does not use.
    int OnKeyDown(wxKeyEvent& event);
    // "gauge_move" after a move, "gauge_size" after a size, each relative to what the window
    // was when the helper was made; otherwise, when forwarding, the last key goes to the
    // group's handler.
    void sendGroupCommand(GaugeGroupManagerIF* manager, int result, const wxString& groupName, bool forward);

private:
    wxWindow* m_window;
    WindowTipper* m_tipper;
    wxPoint m_position;
    wxSize m_size;
    double m_aspectRatio = -1.0;
    int m_senderId;
    std::unique_ptr<wxKeyEvent> m_lastKey;
};
