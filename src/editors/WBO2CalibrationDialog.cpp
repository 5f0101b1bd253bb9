#include "editors/WBO2CalibrationDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

const char* const WBO2CalibrationDialog::kHeatingText = "HEATING...";

WBO2CalibrationDialog::WBO2CalibrationDialog(wxWindow* parent, RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                                             SymbolMgr* symbols, CommandRequestBase* commands)
    : wxDialog(parent, wxID_ANY, "WBO2 Calibration"),
      m_rtDataMgr(rtDataMgr),
      m_stDataMgr(stDataMgr),
      m_symbols(symbols),
      m_commands(commands)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
    sizer->Add(m_status, 0, wxALL | wxEXPAND, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    SetSizerAndFit(sizer);
    showStatus();
}

void WBO2CalibrationDialog::setHeatingThreshold(double threshold)
{
    m_heatingThreshold = threshold;
    showStatus();
}

void WBO2CalibrationDialog::setLiveValue(double value)
{
    m_liveValue = value;
    showStatus();
}

bool WBO2CalibrationDialog::isHeating() const
{
    return m_liveValue < m_heatingThreshold;
}

wxString WBO2CalibrationDialog::getStatusText() const
{
    return m_status->GetLabel();
}

void WBO2CalibrationDialog::showStatus()
{
    m_status->SetLabel(isHeating() ? wxString(kHeatingText) : wxString());
}
