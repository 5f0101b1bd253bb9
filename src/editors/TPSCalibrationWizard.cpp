/*
 * Builds a wizard with one headed page, keeping the manager pointers as given for the getters to
 * hand out.
 */
#include "editors/TPSCalibrationWizard.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

TPSCalibrationWizard::TPSCalibrationWizard(wxWindow* parent, STDataMgrFacade* stDataMgr, RTDataMgrFacade* rtDataMgr,
                                           SymbolMgr* symbols)
    : wxWizard(parent, wxID_ANY, "TPS Calibration Wizard"),
      m_stDataMgr(stDataMgr),
      m_rtDataMgr(rtDataMgr),
      m_symbols(symbols),
      m_firstPage(new wxWizardPageSimple(this))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(m_firstPage, wxID_ANY, "TPS Calibration"), 0, wxALL, 8);
    m_firstPage->SetSizer(sizer);
    // A wizard takes its size from the pages in this sizer, so a page left out would not count.
    GetPageAreaSizer()->Add(m_firstPage);
}
