/*
 * Links a table editor control to its surroundings: selection goes through the parent panel, focus
 * through a sink. Both links are optional, and without them the calls do nothing.
 */
#include "tuning/tables/TableEditorControlBase.h"

#include "viewers/widgets/FocusParentSinkerBase.h"
#include "viewers/widgets/SelectableWidgetBase.h"

#include <wx/dc.h>
#include <wx/panel.h>

TableEditorControlBase::TableEditorControlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
    : wxControl(parent, id, pos, size, style, wxDefaultValidator, wxControlNameStr)
{
}

SelectableWidgetBase* TableEditorControlBase::getSelectableParent() const
{
    // SelectableWidgetBase is reached by a cast across from the panel, so a plain panel gives
    // null, as does a missing parent.
    wxPanel* panel = wxDynamicCast(GetParent(), wxPanel);
    return panel == nullptr ? nullptr : dynamic_cast<SelectableWidgetBase*>(panel);
}

void TableEditorControlBase::reshapeSelection()
{
    SelectableWidgetBase* selectable = getSelectableParent();
    if (selectable != nullptr)
        selectable->updateSelectionShape(this);
}

void TableEditorControlBase::drawSelectionShape(wxDC& dc, bool useMask)
{
    SelectableWidgetBase* selectable = getSelectableParent();
    // The bitmap is tested for presence and validity before drawing, as a selected carrier may
    // have no usable shape yet.
    if (selectable != nullptr && selectable->isSelected() && selectable->getSelectionShape() != nullptr &&
        selectable->getSelectionShape()->IsOk())
        dc.DrawBitmap(*selectable->getSelectionShape(), 0, 0, useMask);
}

void TableEditorControlBase::OnSetFocus(wxFocusEvent& /*event*/)
{
    if (m_focusSink != nullptr)
        m_focusSink->onChildFocus(true);
}

void TableEditorControlBase::OnKillFocus(wxFocusEvent& /*event*/)
{
    if (m_focusSink != nullptr)
        m_focusSink->onChildFocus(false);
}
