#pragma once

#include "realtime/RTDataMgrBase.h"

// The live-data manager the program uses.
class RTDataMgrFacade : public RTDataMgrBase
{
public:
    explicit RTDataMgrFacade(SymbolMgr* symbolFilter = nullptr);
    ~RTDataMgrFacade() override;

    int updateViewerModel() override;

private:
    wxDECLARE_DYNAMIC_CLASS(RTDataMgrFacade);
};
