#pragma once

#include <wx/wizard.h>

// The first page of the throttle sensor calibration: what is about to happen.
class TPSCalibrationWizardWelcomePage : public wxWizardPageSimple
{
public:
    explicit TPSCalibrationWizardWelcomePage(wxWizard* wizard);
};
