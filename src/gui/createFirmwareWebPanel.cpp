/*
 * Builds a small frame with one line of text, shows it and returns it; a frame with a parent is
 * destroyed along with that parent, so the caller has nothing to free.
 */
#include "gui/createFirmwareWebPanel.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxWindow* createFirmwareWebPanel(wxWindow* parent)
{
    auto* frame = new wxFrame(parent, wxID_ANY, "Firmware packages", wxDefaultPosition, wxSize(480, 200),
                              wxDEFAULT_FRAME_STYLE, "FirmwareWebPanel");
    auto* panel = new wxPanel(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, wxID_ANY,
                                "Firmware packages with their header files are installed from the web tool."),
               0, wxALL, 12);
    panel->SetSizer(sizer);
    frame->Show();
    return frame;
}
