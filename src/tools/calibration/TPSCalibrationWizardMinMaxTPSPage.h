#pragma once

#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/wizard.h>

class GaugeCarrierPanel;
class RTDataMgrBase;
class wxStaticText;

// A reading page of the throttle sensor calibration: the throttle held fully open (the
// maximum page) or released (the minimum page), with the raw reading on a gauge. It keeps the
// last raw reading it heard, shown or not.
class TPSCalibrationWizardMinMaxTPSPage : public wxWizardPageSimple, public RTDataViewerBase
{
public:
    TPSCalibrationWizardMinMaxTPSPage(wxWizard* wizard, RTDataMgrBase* rtDataMgr, bool isMaximum);
    ~TPSCalibrationWizardMinMaxTPSPage() override;

    // 255 on the maximum page and 0 on the minimum page until a reading comes.
    int getValue() const { return m_value; }
    GaugeCarrierPanel* getCarrier() const { return m_carrier; }
    // Names the live values the description lacks; without the raw reading the page stops
    // listening to the live data.
    void showMissing(const wxString& names, bool withoutReading);
    wxStaticText* getMissingText() const { return m_missingText; }

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    // The wizard asks for the raw reading.
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int /*index*/) override {}

private:
    int m_value;
    GaugeCarrierPanel* m_carrier = nullptr;
    wxStaticText* m_missingText = nullptr;
};
