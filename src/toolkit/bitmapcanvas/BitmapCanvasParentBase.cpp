/*
 * Stands between one host window and the widgets drawn on it. Host events come in through the
 * catcher bound in init and leave as queued copies for the widgets, so a widget's handler runs
 * after the routing loop has finished. Focus, hover and the last mouse positions are kept here and
 * decide who gets what. Repainting runs the other way: widgets report rectangles, refreshRect
 * invalidates them on the host, and paint draws the cached bitmaps in z order. Without a host,
 * events and repaints go nowhere.
 */
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "toolkit/bitmapcanvas/wxEventCatcher.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/region.h>
#include <wx/window.h>

#include <algorithm>

BitmapCanvasParentBase::BitmapCanvasParentBase() = default;

BitmapCanvasParentBase::BitmapCanvasParentBase(wxWindow* host)
{
    init(host);
}

BitmapCanvasParentBase::~BitmapCanvasParentBase()
{
    // The catcher goes first, and wx disconnects it from the host with it: no host event can
    // reach the router while the widgets and the rest of this object go.
    m_eventCatcher.reset();
    m_focusWidget = nullptr;
    m_hoverWidget = nullptr;
    // Each widget's destructor calls removeWidget, so the loop runs over a copy and the member is
    // emptied first; erasing from the vector being walked would invalidate its iterators.
    const std::vector<BitmapCanvasWidgetBase*> children = m_children;
    m_children.clear();
    for (BitmapCanvasWidgetBase* widget : children)
        delete widget;
}

void BitmapCanvasParentBase::initDefaultTheme(int themeId)
{
    setDefaultTheme(themeId);
}

void BitmapCanvasParentBase::init(wxWindow* host)
{
    using Catcher = wxEventCatcher<BitmapCanvasParentBase>;
    m_nextZOrder = 0;
    m_focusWidget = nullptr;
    m_hoverWidget = nullptr;
    m_dirtyRect = wxRect();
    m_host = host;
    // Dropping an old catcher cuts its route from the previous host.
    m_eventCatcher.reset();
    auto catcher = std::make_unique<Catcher>(this);
    if (host)
    {
        for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN,
                                 wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,
                                 wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK})
            host->Bind(type, &Catcher::OnMouseEvent, catcher.get());
        host->Bind(wxEVT_CHILD_FOCUS, &Catcher::OnMouseEvent, catcher.get());
        host->Bind(wxEVT_MOUSEWHEEL, &Catcher::OnMouseEvent, catcher.get());
        for (const auto& type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_CHAR})
            host->Bind(type, &Catcher::OnKeyEvent, catcher.get());
    }
    m_eventCatcher = std::move(catcher);
    m_leaveHostOnEnter = true;
}

void BitmapCanvasParentBase::addWidget(BitmapCanvasWidgetBase* widget)
{
    if (!widget)
        return;
    m_children.push_back(widget);
    onWidgetAdded(widget);
}

// Also called from the widget's destructor, so focus and hover have to be dropped here or they
// would dangle. No focus events are queued for the widget that goes.
void BitmapCanvasParentBase::removeWidget(BitmapCanvasWidgetBase* widget)
{
    const auto it = std::find(m_children.begin(), m_children.end(), widget);
    if (it != m_children.end())
        m_children.erase(it);
    if (m_focusWidget == widget)
        m_focusWidget = nullptr;
    if (m_hoverWidget == widget)
        m_hoverWidget = nullptr;
}

void BitmapCanvasParentBase::getChildren(std::vector<BitmapCanvasWidgetBase*>& children) const
{
    children.insert(children.end(), m_children.begin(), m_children.end());
}

void BitmapCanvasParentBase::addDirtyRect(const wxRect& rect)
{
    m_dirtyRect.Union(rect);
}

// Pending and new area go out as one bounding box: (0,0,10,10) pending plus (20,0,10,10)
// invalidates (0,0,30,10), the gap included. Without a host the pending area is left untouched.
void BitmapCanvasParentBase::refreshRect(const wxRect& rect)
{
    if (!m_host)
        return;
    m_dirtyRect.Union(rect);
    m_host->Refresh(false, &m_dirtyRect);
    clearDirtyRect();
}

void BitmapCanvasParentBase::refreshWidget(long widgetId)
{
    if (!m_host)
        return;
    if (widgetId == -1)
    {
        m_host->Refresh(false);
        return;
    }
    // With duplicate ids the child added last wins, as the loop does not stop at a match.
    BitmapCanvasWidgetBase* found = nullptr;
    for (BitmapCanvasWidgetBase* child : m_children)
        if (child->getPropertyLong(BitmapCanvasWidgetBase::PROP_ID, 0) == widgetId)
            found = child;
    if (!found || !found->IsShown())
        return;
    refreshRect(found->getRect());
}

void BitmapCanvasParentBase::updateHost()
{
    if (m_host)
        m_host->Update();
}

wxSize BitmapCanvasParentBase::getClientSize() const
{
    return m_host ? m_host->GetClientSize() : wxDefaultSize;
}

// Reduces the update region to its bounding box. Without a host the box stays empty, no child
// intersects it and nothing is drawn.
void BitmapCanvasParentBase::paint(wxDC& dc)
{
    wxRect box;
    if (m_host)
        for (wxRegionIterator it(m_host->GetUpdateRegion()); it; ++it)
            box.Union(it.GetRect());
    paint(dc, box);
}

void BitmapCanvasParentBase::paint(wxDC& dc, const wxRect& box)
{
    std::vector<BitmapCanvasWidgetBase*> drawn;
    for (BitmapCanvasWidgetBase* child : m_children)
    {
        if (!child->IsShown() || !child->getRect().Intersects(box))
            continue;
        // Widgets without a usable bitmap for their enabled state are left out here, which is what
        // lets the drawing loop below dereference the bitmap without a test.
        const wxBitmap* bitmap = child->getBitmap(child->IsEnabled());
        if (bitmap && bitmap->IsOk())
            drawn.push_back(child);
    }
    // Lowest z order first, so that higher ones are painted over it. Equal z orders fall back to
    // the id, and equal ids keep the order of adding: (z 1, id 9) is drawn before (z 2, id 3).
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const BitmapCanvasWidgetBase* a, const BitmapCanvasWidgetBase* b)
                     {
                         const long za = a->getPropertyLong(BitmapCanvasWidgetBase::PROP_ZORDER, 0);
                         const long zb = b->getPropertyLong(BitmapCanvasWidgetBase::PROP_ZORDER, 0);
                         if (za != zb)
                             return za < zb;
                         return a->getPropertyLong(BitmapCanvasWidgetBase::PROP_ID, 0) <
                                b->getPropertyLong(BitmapCanvasWidgetBase::PROP_ID, 0);
                     });
    for (BitmapCanvasWidgetBase* child : drawn)
        dc.DrawBitmap(*child->getBitmap(child->IsEnabled()), child->getRect().GetPosition(), false);
}

int BitmapCanvasParentBase::widgetIdOf(const BitmapCanvasWidgetBase* widget)
{
    return static_cast<int>(widget->getPropertyLong(BitmapCanvasWidgetBase::PROP_ID, 0));
}

bool BitmapCanvasParentBase::canTakeFocus(BitmapCanvasWidgetBase* widget)
{
    return widget->IsEnabled() && widget->IsShown() && widget->AcceptsFocus();
}

// Moves the focus and queues the matching events. With no previous widget it is the host that is
// told it lost the focus; with null the host is told it has the focus again. A widget that cannot
// take the focus leaves everything unchanged. The handlers run later, when m_focusWidget already
// holds the new value.
void BitmapCanvasParentBase::setFocusWidget(BitmapCanvasWidgetBase* widget)
{
    const int hostId = m_host ? m_host->GetId() : wxID_ANY;
    if (!widget)
    {
        if (!m_focusWidget)
            return;
        wxFocusEvent kill(wxEVT_KILL_FOCUS, widgetIdOf(m_focusWidget));
        m_focusWidget->AddPendingEvent(kill);
        wxFocusEvent set(wxEVT_SET_FOCUS, hostId);
        postToHost(set);
        m_focusWidget = nullptr;
        return;
    }
    if (!canTakeFocus(widget))
        return;
    wxFocusEvent set(wxEVT_SET_FOCUS, widgetIdOf(widget));
    widget->AddPendingEvent(set);
    if (m_focusWidget)
    {
        wxFocusEvent kill(wxEVT_KILL_FOCUS, widgetIdOf(m_focusWidget));
        m_focusWidget->AddPendingEvent(kill);
    }
    else
    {
        wxFocusEvent kill(wxEVT_KILL_FOCUS, hostId);
        postToHost(kill);
    }
    m_focusWidget = widget;
}

void BitmapCanvasParentBase::moveFocus(int direction)
{
    if (direction != 0 && direction != 1)
        return;
    std::vector<BitmapCanvasWidgetBase*> focusable;
    for (BitmapCanvasWidgetBase* child : m_children)
        if (child->AcceptsFocus())
            focusable.push_back(child);
    const int count = static_cast<int>(focusable.size());
    if (count < 2)
        return;
    const auto it = std::find(focusable.begin(), focusable.end(), m_focusWidget);
    if (it == focusable.end())
        return;
    const int current = static_cast<int>(it - focusable.begin());
    // Going back is written as going forward by count - 1, which keeps the modulo operand from
    // turning negative: with 3 widgets and index 0 current, i = 1 gives 2 and i = 2 gives 4 % 3 =
    // 1.
    const int step = direction == 1 ? 1 : count - 1;
    // Disabled and hidden widgets are stepped over; otherwise Tab would stall in front of
    // the first one.
    for (int i = 1; i < count; ++i)
    {
        BitmapCanvasWidgetBase* target = focusable[(current + i * step) % count];
        if (target->IsEnabled() && target->IsShown())
        {
            setFocusWidget(target);
            return;
        }
    }
}

void BitmapCanvasParentBase::handleHostEvent(wxEvent& event)
{
    onHostEvent(event);
}

void BitmapCanvasParentBase::onHostEvent(wxEvent& event)
{
    if (auto* mouse = dynamic_cast<wxMouseEvent*>(&event))
        routeMouseEvent(*mouse);
    else if (auto* key = dynamic_cast<wxKeyEvent*>(&event))
        routeKeyEvent(*key);
    else
        event.Skip();
}

// A widget faded to level 0 gets no mouse events although it still counts as shown.
bool BitmapCanvasParentBase::isRoutable(BitmapCanvasWidgetBase* widget)
{
    return widget->IsShown() && widget->getFadeLevel() > 0 && widget->IsEnabled();
}

void BitmapCanvasParentBase::postToHost(wxEvent& event)
{
    if (!m_host)
        return;
    event.SetEventObject(m_host);
    m_host->GetEventHandler()->AddPendingEvent(event);
}

// Compares the pointer's place now with the last one, child by child. Inside now but not before
// means an enter on motion or the focus on a left press; inside before but not now means a leave,
// or for a press the loss of the focus. Overlapping children under the pointer each get their own
// copy. An event that reached a widget is not skipped, so the host's remaining handlers do not see
// it too.
void BitmapCanvasParentBase::routeMouseEvent(wxMouseEvent& event)
{
    wxMouseEvent copy(event);
    const wxPoint p = copy.GetPosition();
    const wxEventType type = copy.GetEventType();
    // Left presses keep a last position of their own, apart from the other mouse events. The
    // motion leading up to a click would otherwise already have put the last position inside the
    // widget, and the press would not count as new and give it the focus.
    const bool key = type == wxEVT_LEFT_DOWN;
    bool skip = true;

    // Only the events this class posted to its host are passed over; a real event at the
    // host's origin is routed like any other.
    if (copy.m_linesPerAction != SYNTHETIC_MARK)
    {
        bool widgetGotIt = false;
        bool widgetLeft = false;
        const wxPoint last = m_lastMousePos[key];
        // A copy: a widget's focus handling must not change the list under this loop.
        const std::vector<BitmapCanvasWidgetBase*> children = m_children;
        for (BitmapCanvasWidgetBase* child : children)
        {
            if (!isRoutable(child))
                continue;
            const wxRect r = child->getRect();
            if (r.Contains(p))
            {
                if (!r.Contains(last))
                {
                    if (type == wxEVT_MOTION)
                    {
                        if (m_leaveHostOnEnter)
                        {
                            wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
                            leave.m_linesPerAction = SYNTHETIC_MARK;
                            postToHost(leave);
                        }
                        postMouseEvent(wxEVT_ENTER_WINDOW, copy, child);
                        m_hoverWidget = child;
                    }
                    else if (type == wxEVT_LEFT_DOWN)
                        setFocusWidget(child);
                }
                wxMouseEvent forWidget(copy);
                forWidget.SetPosition(p - r.GetPosition());
                child->AddPendingEvent(forWidget);
                skip = false;
                widgetGotIt = true;
            }
            else if (r.Contains(last))
            {
                if (type == wxEVT_MOTION)
                {
                    postMouseEvent(wxEVT_LEAVE_WINDOW, copy, child);
                    m_hoverWidget = nullptr;
                    widgetLeft = true;
                }
                // Only the widget that still has the focus loses it: the pressed one may have
                // taken it earlier in this loop.
                else if ((type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) &&
                         child->AcceptsFocus() && m_focusWidget == child)
                    setFocusWidget(nullptr);
            }
        }
        // The host is told it is entered again only if the pointer went from a widget to bare
        // host, not from one widget straight into another.
        if (widgetLeft && !widgetGotIt)
        {
            wxMouseEvent enter(wxEVT_ENTER_WINDOW);
            enter.m_linesPerAction = SYNTHETIC_MARK;
            postToHost(enter);
        }
        m_lastMousePos[key] = p;
    }

    // Once the pointer is outside the host no motion arrives that could show the change, so the
    // hovered widget is told here.
    if (type == wxEVT_LEAVE_WINDOW && m_hoverWidget && copy.m_linesPerAction != SYNTHETIC_MARK)
        postMouseEvent(wxEVT_LEAVE_WINDOW, copy, m_hoverWidget);

    event.Skip(skip);
}

// Tab is handled before the forwarding, so a widget that has just gained the focus is sent that
// Tab key as well. Without an enabled focused widget the key is left to the host's other handlers.
void BitmapCanvasParentBase::routeKeyEvent(wxKeyEvent& event)
{
    wxKeyEvent copy(event);
    bool skip = true;
    if (copy.GetEventType() == wxEVT_KEY_DOWN && copy.GetKeyCode() == WXK_TAB)
        moveFocus(copy.ShiftDown() ? 0 : 1);
    if (m_focusWidget && m_focusWidget->IsEnabled())
    {
        m_focusWidget->AddPendingEvent(copy);
        skip = false;
    }
    event.Skip(skip);
}

void BitmapCanvasParentBase::postMouseEvent(wxEventType type, const wxMouseEvent& event,
                                            BitmapCanvasWidgetBase* widget)
{
    if (!widget)
        return;
    wxMouseEvent posted(type);
    posted.SetPosition(event.GetPosition() - widget->getRect().GetPosition());
    posted.SetEventObject(m_host);
    widget->AddPendingEvent(posted);
}

wxWindow* getMainFrame()
{
    // The application object lives above this area; it makes the main frame its top window.
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
