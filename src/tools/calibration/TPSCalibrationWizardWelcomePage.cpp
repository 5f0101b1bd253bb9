/*
 * Builds a static page of text in one vertical sizer; it handles no events and keeps no state of
 * its own.
 */
#include "tools/calibration/TPSCalibrationWizardWelcomePage.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

TPSCalibrationWizardWelcomePage::TPSCalibrationWizardWelcomePage(wxWizard* wizard) : wxWizardPageSimple(wizard)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, wxID_ANY, "Welcome to the TPS Calibration Wizard");
    wxFont font = title->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(14);
    title->SetFont(font);
    sizer->Add(title, 0, wxEXPAND | wxALL, 3);
    sizer->Add(5, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Please do the following steps to calibrate TPS"), 0,
               wxEXPAND | wxALL, 3);
    // The fixed spacer pushes the closing hint down and keeps the page at least 200 wide, however
    // short the texts are.
    sizer->Add(200, 200);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Click Next to start calibration"), 0, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    sizer->Fit(this);
}
