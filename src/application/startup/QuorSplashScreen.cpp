#include "application/startup/QuorSplashScreen.h"

#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "toolkit/drawing/DrawHelper.h"

#include <wx/sizer.h>

QuorSplashScreen::QuorSplashScreen(wxWindow* parent, int id)
    : bcParentPanel(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxImage banner = DrawHelper::GetImage("quortune-banner-black-starting.png");
    auto* picture = new bcStaticBitmap(this, -1, banner, wxDefaultPosition, wxDefaultSize, 0);
    sizer->Add(new bcWrapper(picture), 0, 0, 0);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
}
