#include "editors/AIMDisplayPanel.h"

AIMDisplayPanel::AIMDisplayPanel(wxWindow* parent, STDataMgrBase* dataMgr, RTDataMgrBase* /*rtDataMgr*/,
                                 SymbolMgr* /*symbolIndex*/, SymbolMgr* /*symbols*/, int /*versionMajor*/,
                                 int /*versionMinor*/, int /*versionBuild*/, CommandRequestBase* /*commandTarget*/,
                                 UserDialogStepIF* dialogManager)
    : wxPanel(parent, wxID_ANY), m_controller(this)
{
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "orbelMainDisplay";
    m_controller.setDataMgr(dataMgr);
    m_controller.setDialogManager(dialogManager);
}
