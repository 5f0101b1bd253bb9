#include "rtdatastat/RTLiveAnalyzer.h"

const char* const RTLiveAnalyzer::kWindowName = "VE Live Analyze";

RTLiveAnalyzer::RTLiveAnalyzer(wxWindow* parent, RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                               SymbolMgr* symbols, const QuorTableDesc* veTable)
    : wxFrame(parent, wxID_ANY, kWindowName, wxDefaultPosition, wxSize(600, 400), wxDEFAULT_FRAME_STYLE, kWindowName),
      m_rtDataMgr(rtDataMgr),
      m_stDataMgr(stDataMgr),
      m_symbols(symbols),
      m_veTable(veTable)
{
}
