#pragma once

#include <wx/frame.h>

class QuorTableDesc;
class RTDataMgrFacade;
class STDataMgrFacade;
class SymbolMgr;

// The live VE analyser over one VE table. Its window carries the name and title
// "VE Live Analyze", by which the main window finds it; destroying the window closes it.
class RTLiveAnalyzer : public wxFrame
{
public:
    static const char* const kWindowName;

    RTLiveAnalyzer(wxWindow* parent, RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbols,
                   const QuorTableDesc* veTable);

    const QuorTableDesc* getVeTable() const { return m_veTable; }

private:
    [[maybe_unused]] RTDataMgrFacade* m_rtDataMgr;
    [[maybe_unused]] STDataMgrFacade* m_stDataMgr;
    [[maybe_unused]] SymbolMgr* m_symbols;
    const QuorTableDesc* m_veTable;
};
