#include "editors/OutputChannelsCfg.h"

OutputChannelsCfg::OutputChannelsCfg(wxWindow* parent, STDataMgrBase* dataMgr, CommandRequestBase* /*commandTarget*/,
                                     SymbolMgr* /*symbolIndex*/, const wxArrayString* dialogParams,
                                     UserDialogStepIF* dialogManager)
    : wxPanel(parent, wxID_ANY), m_controller(this)
{
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "outputChannels";
    m_controller.setDataMgr(dataMgr);
    m_controller.setDialogManager(dialogManager);
    if (dialogParams)
        m_dialogParams = *dialogParams;
}
