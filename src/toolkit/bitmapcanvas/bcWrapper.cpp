/*
 * Answers the layout calls of wx from a drawn widget instead of a native window. Reads take the
 * widget's real-valued place and size as whole pixels; writes store them as properties and then
 * refresh the widget if something changed. DoMoveWindow passes through DoSetSize, and
 * DoSetClientSize shares storeSize with it. Without a widget, the place and size read as zero, the
 * states as false, and writes do nothing.
 */
#include "toolkit/bitmapcanvas/bcWrapper.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "foundation/geometry/GeometryVariants.h"
#include "foundation/geometry/wxRealPointEx.h"
#include "foundation/geometry/wxRealSize.h"

wxIMPLEMENT_DYNAMIC_CLASS(bcWrapper, wxWindow);

bcWrapper::bcWrapper() = default;

bcWrapper::bcWrapper(BitmapCanvasWidgetBase* widget) : m_widget(widget)
{
    if (m_widget)
        m_widget->setWrapper(this);
}

// The widget goes on its own: it deleted this wrapper, or it outlives it.
bcWrapper::~bcWrapper() = default;

bool bcWrapper::Show(bool show)
{
    if (m_widget)
        m_widget->Show(show);
    return true;
}

bool bcWrapper::Enable(bool enable)
{
    if (m_widget)
        m_widget->Enable(enable);
    return true;
}

bool bcWrapper::IsShown() const
{
    return m_widget && m_widget->IsShown();
}

bool bcWrapper::IsEnabled() const
{
    return m_widget && m_widget->IsEnabled();
}

void bcWrapper::DoGetPosition(int* x, int* y) const
{
    const wxRealPoint p = m_widget ? m_widget->getPosition() : wxRealPoint();
    const wxPoint ceil = wxRealPointEx(p.x, p.y).GetCeil();
    // Either pointer may be null when the caller wants only one coordinate.
    if (x)
        *x = ceil.x;
    if (y)
        *y = ceil.y;
}

void bcWrapper::DoGetSize(int* width, int* height) const
{
    const wxSize ceil = m_widget ? m_widget->getSize().GetCeil() : wxSize(0, 0);
    if (width)
        *width = ceil.GetWidth();
    if (height)
        *height = ceil.GetHeight();
}

void bcWrapper::DoSetSize(int x, int y, int width, int height, int)
{
    if (!m_widget)
        return;
    int oldX = 0;
    int oldY = 0;
    int oldWidth = 0;
    int oldHeight = 0;
    DoGetPosition(&oldX, &oldY);
    DoGetSize(&oldWidth, &oldHeight);
    // -1 is how wx asks to keep a value (SetSize(wxSize), Move); storing it would make the
    // widget vanish.
    if (x == wxDefaultCoord)
        x = oldX;
    if (y == wxDefaultCoord)
        y = oldY;
    // Must run before the position is stored, because it marks getRect() as dirty and that has to
    // be the old place. It also replaces -1 in width and height through the references, which the
    // comparison below relies on.
    storeSize(width, height, oldWidth, oldHeight);
    wxRealPointEx position(x, y);
    position.tolerance = 0.001;
    m_widget->setPropertyRealPoint(BitmapCanvasWidgetBase::PROP_POSITION, position, false);

    // Move(30, 40) arrives with -1 for both sizes, so they become the old ones and the refresh
    // gets false; a new width or height makes it true.
    const bool resized = width != oldWidth || height != oldHeight;
    if (resized || x != oldX || y != oldY)
        m_widget->refresh(resized);
}

// Uses m_widget unchecked, so callers test it first.
void bcWrapper::storeSize(int& width, int& height, int oldWidth, int oldHeight)
{
    if (width == wxDefaultCoord)
        width = oldWidth;
    if (height == wxDefaultCoord)
        height = oldHeight;
    if (BitmapCanvasParentBase* canvas = m_widget->getParent())
        canvas->addDirtyRect(m_widget->getRect());
    m_widget->setPropertyRealSize(BitmapCanvasWidgetBase::PROP_SIZE, wxRealSize(width, height), false);
}

void bcWrapper::DoSetClientSize(int width, int height)
{
    if (!m_widget)
        return;
    int oldWidth = 0;
    int oldHeight = 0;
    DoGetSize(&oldWidth, &oldHeight);
    storeSize(width, height, oldWidth, oldHeight);
    if (width != oldWidth || height != oldHeight)
        m_widget->refresh(true);
}

void bcWrapper::DoMoveWindow(int x, int y, int width, int height)
{
    DoSetSize(x, y, width, height, wxSIZE_AUTO);
}

wxSize bcWrapper::DoGetBestSize() const
{
    // The widget's current size counts as its best one.
    int width = 0;
    int height = 0;
    DoGetSize(&width, &height);
    return wxSize(width, height);
}
