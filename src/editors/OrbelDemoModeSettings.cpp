#include "editors/OrbelDemoModeSettings.h"

OrbelDemoModeSettings::OrbelDemoModeSettings(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* /*symbolIndex*/,
                                             SymbolMgr* /*symbols*/, UserDialogStepIF* dialogManager)
    : wxPanel(parent, wxID_ANY), m_controller(this)
{
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "ledDisplayDemo";
    m_controller.setDataMgr(dataMgr);
    m_controller.setDialogManager(dialogManager);
}
