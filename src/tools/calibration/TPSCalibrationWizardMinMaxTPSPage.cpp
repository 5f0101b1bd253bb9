/*
 * Shows one instruction with a live gauge and remembers the latest usable raw reading. The page
 * registers itself as a viewer with the data manager, and refresh then updates m_value from the
 * live values, independently of the gauge. Without a manager the page does not register, and
 * m_value stays at its starting limit unless refresh is called some other way.
 */
#include "tools/calibration/TPSCalibrationWizardMinMaxTPSPage.h"

#include "tools/calibration/CalibrationDialogParts.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeCarrierPanel.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <limits>

TPSCalibrationWizardMinMaxTPSPage::TPSCalibrationWizardMinMaxTPSPage(wxWizard* wizard, RTDataMgrBase* rtDataMgr,
                                                                     bool isMaximum)
    : wxWizardPageSimple(wizard), m_value(isMaximum ? 255 : 0)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const char* const text = isMaximum ? "Press and hold the throttle to the\nmaximum position and click on Next"
                                       : "Release the throttle to the minimum position\nand click on Next";
    auto* instruction = new wxStaticText(this, wxID_ANY, text);
    wxFont font = instruction->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(12);
    instruction->SetFont(font);
    sizer->Add(instruction, 0, wxEXPAND | wxALL, 3);
    m_missingText = CalibrationDialogParts::addMissingLine(this, sizer);
    if (rtDataMgr != nullptr)
    {
        m_manager = rtDataMgr;
        rtDataMgr->setViewersChanged();
        rtDataMgr->registerViewer(this);
    }
    // Large enough for the reading's long title in the gap the needle leaves at the dial's foot.
    m_carrier = CalibrationDialogParts::addGauge(this, "tpsADC", "adc255Gauge", 225, 228);
    sizer->Add(m_carrier, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
}

TPSCalibrationWizardMinMaxTPSPage::~TPSCalibrationWizardMinMaxTPSPage()
{
    // Both the gauge and the page leave the live data before they are destroyed, so the manager is
    // not left with a pointer to a dead viewer.
    m_carrier->unregisterWidgetIfActive();
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void TPSCalibrationWizardMinMaxTPSPage::showMissing(const wxString& names, bool withoutReading)
{
    // The line gets the page's width less 6, but at least 200: a width of 400 gives 394, one of
    // 150 gives 200. Layout then makes room for the changed text.
    CalibrationDialogParts::showMissingLine(m_missingText, names, std::max(200, GetClientSize().x - 6));
    Layout();
    if (m_manager != nullptr && withoutReading)
        m_manager->unregisterViewer(this);
}

void TPSCalibrationWizardMinMaxTPSPage::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    // A failed lookup leaves m_value alone. A live 203.7 is stored as 203; nothing is clamped to
    // 255 here. The range test must precede the cast, since converting a double that int cannot
    // hold is undefined.
    double reading = LiveValue::kNone;
    if (!LiveReading::read(values, "tpsADC", reading))
        return;
    // Truncated toward zero; a lost ECU's mark, or a value no integer holds, keeps the last
    // reading the sensor gave: Next takes it as the limit.
    if (LiveValue::isLive(reading) && std::isfinite(reading) && reading > std::numeric_limits<int>::min() &&
        reading < std::numeric_limits<int>::max())
        m_value = static_cast<int>(reading);
}
