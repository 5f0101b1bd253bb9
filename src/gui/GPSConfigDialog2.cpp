#include "gui/GPSConfigDialog2.h"

#include <wx/sizer.h>
#include <wx/window.h>

GPSConfigDialog2::GPSConfigDialog2(wxWindow* parent, QuorTuneControllerIF* controller)
    : wxDialog(parent, wxID_ANY, "GPS Communication settings"), m_controller(controller)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (wxSizer* buttons = CreateButtonSizer(wxOK | wxCANCEL))
        sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
}
