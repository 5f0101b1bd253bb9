/*
 * Keeps a widget's selection bitmap in step with its geometry: the window overload hands the
 * window's rectangle to the other one, which has the renderer draw a replacement and frees the
 * bitmap it held.
 */
#include "viewers/widgets/SelectableWidgetBase.h"

#include "viewers/widgets/SelectableWidgetRendererBase.h"

#include <wx/bitmap.h>
#include <wx/window.h>

SelectableWidgetBase::SelectableWidgetBase(SelectableWidgetRendererBase* renderer)
    : m_renderer(renderer)
    , m_selected(false)
    , m_selectionShape(nullptr)
{
}

SelectableWidgetBase::~SelectableWidgetBase()
{
    delete m_selectionShape;
    m_selectionShape = nullptr;
}

void SelectableWidgetBase::updateSelectionShape(wxWindow* window)
{
    if (window == nullptr)
        return;
    updateSelectionShape(window->GetRect());
}

void SelectableWidgetBase::updateSelectionShape(const wxRect& rect)
{
    if (m_renderer == nullptr)
        return;
    // The new shape first, so that a painter never finds none while a renderer is set.
    wxBitmap* shape = m_renderer->createShape(rect);
    // The renderer may have returned null, as for an empty size; the widget then has no shape.
    delete m_selectionShape;
    m_selectionShape = shape;
}
