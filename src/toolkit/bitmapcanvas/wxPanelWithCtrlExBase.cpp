/*
 * Creates the panel without a border and with Tab navigation among its children.
 */
#include "toolkit/bitmapcanvas/wxPanelWithCtrlExBase.h"

wxIMPLEMENT_ABSTRACT_CLASS(wxPanelWithCtrlExBase, wxPanel);

wxPanelWithCtrlExBase::wxPanelWithCtrlExBase(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
}
