#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>

class wxMouseEvent;
class wxPaintEvent;
class wxRealRect;

// The tip of the drawn widgets: a borderless frame showing the text as one anti-aliased
// bitmap. It can show itself after a delay, hides after a time, and hides as soon as the
// pointer enters or leaves it.
class WindowTipperAgg : public wxFrame
{
public:
    WindowTipperAgg(wxWindow* parent, int id, const wxPoint& position);
    ~WindowTipperAgg() override;

    // Draws the tip for the text, only when the text changed; the tip's size.
    wxSize renderText(const wxString& text);
    void setText(const wxString& text);
    const wxString& getText() const { return m_text; }
    // Shows at the screen point after the delay (at once for 0) for the show time.
    void showAt(const wxPoint& point, int showTime, int delay);
    void showTip(int milliseconds, bool moveToAnchor);
    void hideTip();

    bool isShowPending() const { return m_pendingShow; }
    const wxBitmap* getBitmap() const { return m_bitmap.get(); }
    // How many times a tip bitmap was drawn.
    int getRenderCount() const { return m_renderCount; }

    // The tip's size for a measured text rectangle: 3 pixels of room on every side.
    static wxSize sizeForTextExtent(const wxRealRect& extent);

    void OnTimer(wxTimerEvent& event);

protected:
    // The one-shot timer of the delay and the show time, replaceable so that a test can step
    // time itself.
    virtual void startTimer(int milliseconds);
    virtual void stopTimer();

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEnterLeave(wxMouseEvent& event);

    wxWindow* m_anchor;
    wxTimer m_timer;
    std::unique_ptr<wxBitmap> m_bitmap;
    wxString m_text;
    int m_showTime = 0;
    bool m_pendingShow = false;
    int m_renderCount = 0;
};
