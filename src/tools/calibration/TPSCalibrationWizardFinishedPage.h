#pragma once

#include <wx/wizard.h>

class GaugeCarrierPanel;
class wxTextCtrl;

// The last page of the throttle sensor calibration: the old limits beside the new ones, which
// the user may still correct, and a gauge to test them on.
class TPSCalibrationWizardFinishedPage : public wxWizardPageSimple
{
public:
    explicit TPSCalibrationWizardFinishedPage(wxWizard* wizard);
    ~TPSCalibrationWizardFinishedPage() override;

    void setOldValues(int high, int low);
    void setNewValues(int high, int low, bool fromReadings);
    // The new fields as limits: see readLimit.
    void getNewValues(int& low, int& high) const;
    void createGauge();

    // A field's text as a limit: its leading decimal digits (0 when there are none),
    // clamped to 0 ... 255 however long the number.
    static int readLimit(const wxString& text);

    wxTextCtrl* getOldLowCtrl() const { return m_oldLowCtrl; }
    wxTextCtrl* getOldHighCtrl() const { return m_oldHighCtrl; }
    wxTextCtrl* getNewLowCtrl() const { return m_newLowCtrl; }
    wxTextCtrl* getNewHighCtrl() const { return m_newHighCtrl; }
    GaugeCarrierPanel* getCarrier() const { return m_carrier; }

private:
    wxTextCtrl* m_oldLowCtrl = nullptr;
    wxTextCtrl* m_oldHighCtrl = nullptr;
    wxTextCtrl* m_newLowCtrl = nullptr;
    wxTextCtrl* m_newHighCtrl = nullptr;
    GaugeCarrierPanel* m_carrier = nullptr;
};
