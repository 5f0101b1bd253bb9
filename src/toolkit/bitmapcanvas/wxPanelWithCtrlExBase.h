#pragma once

#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"

#include <wx/panel.h>
#include <wx/variant.h>

// A panel whose validator part colours one of its own child controls, and whose value is
// exchanged as a variant. Subclasses create the child, attach the validator to it and route
// its events themselves.
class wxPanelWithCtrlExBase : public wxPanel, public ControlColorContentValidator
{
public:
    wxPanelWithCtrlExBase() = default;
    wxPanelWithCtrlExBase(wxWindow* parent, wxWindowID id);

    virtual void setVariantValue(const wxVariant& value) = 0;
    virtual wxVariant getVariantValue() = 0;

private:
    wxDECLARE_ABSTRACT_CLASS(wxPanelWithCtrlExBase);
    wxDECLARE_NO_COPY_CLASS(wxPanelWithCtrlExBase);
};
