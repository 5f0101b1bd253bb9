#include "editors/IgnitionOutputPanel.h"

IgnitionOutputPanel::IgnitionOutputPanel(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* /*symbolIndex*/,
                                         CommandRequestBase* /*commandTarget*/, const wxArrayString* dialogParams,
                                         UserDialogStepIF* dialogManager)
    : wxPanel(parent, wxID_ANY), m_controller(this)
{
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "ignitionOutputsVisual";
    m_controller.setDataMgr(dataMgr);
    m_controller.setDialogManager(dialogManager);
    if (dialogParams)
        m_dialogParams = *dialogParams;
}
