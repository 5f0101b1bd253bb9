/*
 * Builds the opening text, the picture and a check box, and hands out the state of that box. The
 * wizard reads the state when the user leaves this page and copies it to its pages, so a click has
 * no effect on them before that.
 */
#include "tuning/setupwizard/ECUSetupWelcomePage.h"

#include "foundation/common/DirHelper.h"
#include "shell/gui/WizardHelper.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

// Uses the base constructor without a data manager, so m_dataMgr is null on this page.
ECUSetupWelcomePage::ECUSetupWelcomePage(wxWizard* parent) : ECUSetupWizardPageBase(parent)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, wxID_ANY, "Welcome to the ECU Setup Wizard");
    setBoldFont(title, 14);
    sizer->Add(title, 0, wxEXPAND | wxALL, 3);
    sizer->Add(5, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "With this wizard you can set up req_fuel, firing order, ignition and injector "
                                "outputs and triggers."),
               0, wxEXPAND | wxALL, 3);
    // The file name is appended directly, so the directory string has to end in a separator.
    const wxBitmap picture =
        WizardHelper::loadPng(DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + "engine_resized.png");
    // Expanded, the picture stays centred in its cell.
    sizer->Add(new wxStaticBitmap(this, wxID_ANY, picture), 1, wxEXPAND | wxALL, 4);
    m_useConfigCheckBox =
        new wxCheckBox(this, wxID_ANY, "Use config if available. (Not recommended if you first configure your ECU)");
    sizer->Add(m_useConfigCheckBox, 0, 0, 0);
    sizer->Add(60, 60);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Click Next to start calibration"), 0, wxEXPAND | wxALL, 3);
    SetSizerAndFit(sizer);
}

bool ECUSetupWelcomePage::isUseConfigChecked() const
{
    return m_useConfigCheckBox->GetValue();
}
