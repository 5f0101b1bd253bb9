#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <map>
#include <memory>
#include <vector>

class BitmapCanvasWidgetBase;
class wxDC;
class wxMouseEvent;
class wxWindow;

// The host side of the drawn-widget toolkit, mixed into the window that shows the widgets.
// It owns them, turns the host's mouse and key events into queued events for them, keeps the
// focused and the hovered widget, collects the area to repaint and paints their bitmaps.
class BitmapCanvasParentBase
{
public:
    // The wheel lines-per-action value that marks the enter and leave events this class posts
    // to its host, so that the router passes them over when they come back through it.
    static constexpr int SYNTHETIC_MARK = 42;

    BitmapCanvasParentBase();
    explicit BitmapCanvasParentBase(wxWindow* host);
    virtual ~BitmapCanvasParentBase();

    BitmapCanvasParentBase(const BitmapCanvasParentBase&) = delete;
    BitmapCanvasParentBase& operator=(const BitmapCanvasParentBase&) = delete;

    // Installs the toolkit's built-in theme under theme 1, or under the id when it is not -1.
    static void initDefaultTheme(int themeId = -1);

    // Attaches the host: its mouse, focus and key events come to onHostEvent from now on. A
    // second call replaces the first host.
    void init(wxWindow* host);

    virtual void onWidgetAdded(BitmapCanvasWidgetBase* widget) {}
    // 1 to the next widget that takes the focus, 0 to the previous one, wrapping.
    virtual void moveFocus(int direction);

    // Widgets enter and leave by themselves when they are made and destroyed.
    void addWidget(BitmapCanvasWidgetBase* widget);
    void removeWidget(BitmapCanvasWidgetBase* widget);
    // Appends the children in the order they were added.
    void getChildren(std::vector<BitmapCanvasWidgetBase*>& children) const;
    const std::vector<BitmapCanvasWidgetBase*>& getChildren() const { return m_children; }
    int nextZOrder() { return m_nextZOrder++; }

    void addDirtyRect(const wxRect& rect);
    void clearDirtyRect() { m_dirtyRect = wxRect(); }
    const wxRect& getDirtyRect() const { return m_dirtyRect; }
    // Repaints the rectangle together with what is pending, without erasing.
    void refreshRect(const wxRect& rect);
    // -1 for the whole host; otherwise the shown child with that widget id.
    void refreshWidget(long widgetId);
    void updateHost();
    wxSize getClientSize() const;
    // Called from the host's paint handler, after it filled its client area.
    void paint(wxDC& dc);
    // The same for an update area given as its bounding box.
    void paint(wxDC& dc, const wxRect& box);

    void setFocusWidget(BitmapCanvasWidgetBase* widget);
    BitmapCanvasWidgetBase* getFocusWidget() const { return m_focusWidget; }
    BitmapCanvasWidgetBase* getHoverWidget() const { return m_hoverWidget; }

    // The router of every event the host hands over.
    void onHostEvent(wxEvent& event);
    virtual void handleHostEvent(wxEvent& event);
    // Queues to the widget a plain mouse event of the type at the event's position in the
    // widget's own coordinates.
    void postMouseEvent(wxEventType type, const wxMouseEvent& event, BitmapCanvasWidgetBase* widget);

    wxWindow* getHost() const { return m_host; }

private:
    void routeMouseEvent(wxMouseEvent& event);
    void routeKeyEvent(wxKeyEvent& event);
    void postToHost(wxEvent& event);
    static bool isRoutable(BitmapCanvasWidgetBase* widget);
    static bool canTakeFocus(BitmapCanvasWidgetBase* widget);
    static int widgetIdOf(const BitmapCanvasWidgetBase* widget);

    bool m_leaveHostOnEnter = false;
    std::vector<BitmapCanvasWidgetBase*> m_children;
    wxWindow* m_host = nullptr;
    std::map<bool, wxPoint> m_lastMousePos;
    BitmapCanvasWidgetBase* m_focusWidget = nullptr;
    BitmapCanvasWidgetBase* m_hoverWidget = nullptr;
    wxRect m_dirtyRect;
    int m_nextZOrder = 0;
    // Its connections to the host go with it.
    std::unique_ptr<wxEvtHandler> m_eventCatcher;
};

// The application's main window.
wxWindow* getMainFrame();
