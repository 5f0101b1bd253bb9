#include "bitmapcanvas/BitmapCanvasWidgetBase.h"

#include "bitmapcanvas/BitmapCanvasParentBase.h"

BitmapCanvasWidgetBase::BitmapCanvasWidgetBase(BitmapCanvasParentBase* parent, int id, long style)
    : m_parent(parent), m_id(id), m_style(style)
{
    if (m_parent)
        m_parent->addChild(this);
}

BitmapCanvasWidgetBase::~BitmapCanvasWidgetBase()
{
    if (m_parent)
        m_parent->removeChild(this);
    if (wxWindow* window = m_window.get())
        window->Destroy();
}

void BitmapCanvasWidgetBase::addFlags(long flags)
{
    const bool allSet = (m_flags & flags) == flags;
    m_flags |= flags;
    if (!allSet)
        refresh();
}

void BitmapCanvasWidgetBase::setPosition(const wxPoint& position)
{
    if (wxWindow* window = getWindow())
        window->Move(position);
}

void BitmapCanvasWidgetBase::setSize(const wxSize& size)
{
    if (wxWindow* window = getWindow())
        window->SetSize(size);
}

wxRect BitmapCanvasWidgetBase::getRect() const
{
    const wxWindow* window = getWindow();
    return window ? window->GetRect() : wxRect();
}

wxRealSize BitmapCanvasWidgetBase::getSize() const
{
    const wxWindow* window = getWindow();
    if (!window)
        return wxRealSize(0, 0);
    const wxSize size = window->GetSize();
    return wxRealSize(size.GetWidth(), size.GetHeight());
}

void BitmapCanvasWidgetBase::show(bool show)
{
    if (wxWindow* window = getWindow())
        window->Show(show);
}

bool BitmapCanvasWidgetBase::isShown() const
{
    const wxWindow* window = getWindow();
    return window && window->IsShown();
}

wxSize BitmapCanvasWidgetBase::getBestSize() const
{
    const wxWindow* window = getWindow();
    return window ? window->GetBestSize() : wxSize(0, 0);
}

void BitmapCanvasWidgetBase::refresh()
{
    if (wxWindow* window = getWindow())
        window->Refresh();
}

wxWindow* BitmapCanvasWidgetBase::hostWindow() const
{
    // Every canvas parent is also a window of the toolkit.
    return dynamic_cast<wxWindow*>(m_parent);
}

void BitmapCanvasWidgetBase::setWindow(wxWindow* window)
{
    m_window = window;
}
