#include "realtime/RTDataMgrFacade.h"

#include "common/Logger.h"

wxIMPLEMENT_DYNAMIC_CLASS(RTDataMgrFacade, RTDataMgrBase);

RTDataMgrFacade::RTDataMgrFacade(SymbolMgr* symbolFilter) : RTDataMgrBase(symbolFilter)
{
    m_viewers = new std::vector<RTDataViewerBase*>();
}

RTDataMgrFacade::~RTDataMgrFacade()
{
    delete m_viewers;
}

int RTDataMgrFacade::updateViewerModel()
{
    // No input has been given to this manager.
    Logger::log(Logger::LEVEL_ERROR, "RTDataMgrFacade::updateViewerModel() ERROR: m_currInput == NULL");
    return 0;
}
