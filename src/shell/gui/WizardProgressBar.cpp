#include "shell/gui/WizardProgressBar.h"

#include "toolkit/bitmapcanvas/bcParentPanel.h"
#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"

#include <wx/sizer.h>

bcProgressBar* WizardProgressBar::add(wxWindow* page, wxSizer* sizer, int barBorder)
{
    auto* barPanel = new bcParentPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* barSizer = new wxBoxSizer(wxVERTICAL);
    auto* bar = new bcProgressBar(barPanel, wxID_ANY, wxDefaultPosition, wxSize(-1, 20), BCPB_ANIMATED);
    bar->setPropertyString(bcProgressBar::PROP_FORMAT, "%0.1f %%", true);
    barSizer->Add(new bcWrapper(bar), 1, barBorder > 0 ? wxEXPAND | wxALL : wxEXPAND, barBorder);
    barPanel->SetSizer(barSizer);
    sizer->Add(barPanel, 0, wxEXPAND | wxALL, 3);
    return bar;
}
