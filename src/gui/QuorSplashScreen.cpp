/*
 * Loads the banner, places it in a sizer without borders and fits the panel to it, so the image
 * sets the panel's size.
 */
#include "gui/QuorSplashScreen.h"

#include "drawing/DrawHelper.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>

QuorSplashScreen::QuorSplashScreen(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxImage banner = DrawHelper::GetImage("quortune-banner-black-starting.png");
    sizer->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(banner)), 0, 0, 0);
    SetSizerAndFit(sizer);
}
