#pragma once

#include <wx/wizard.h>

class RTDataMgrFacade;
class STDataMgrFacade;
class SymbolMgr;
class wxWindow;

// The throttle position sensor calibration, as a wizard run from its first page. One page
// so far; it keeps what a calibration needs for the steps still to come.
class TPSCalibrationWizard : public wxWizard
{
public:
    TPSCalibrationWizard(wxWindow* parent, STDataMgrFacade* stDataMgr, RTDataMgrFacade* rtDataMgr, SymbolMgr* symbols);

    wxWizardPage* getFirstPage() const { return m_firstPage; }
    STDataMgrFacade* getSTDataMgr() const { return m_stDataMgr; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    SymbolMgr* getSymbols() const { return m_symbols; }

private:
    STDataMgrFacade* m_stDataMgr;
    RTDataMgrFacade* m_rtDataMgr;
    SymbolMgr* m_symbols;
    wxWizardPageSimple* m_firstPage;
};
