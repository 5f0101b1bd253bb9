#include "editors/TriggerSettingsVisualPanel.h"

TriggerSettingsVisualPanel::TriggerSettingsVisualPanel(wxWindow* parent, STDataMgrBase* dataMgr,
                                                       SymbolMgr* /*symbolIndex*/, UserDialogStepIF* dialogManager,
                                                       ConfigValidator* /*validator*/)
    : wxPanel(parent, wxID_ANY), m_controller(this)
{
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "triggerSettingsVisual";
    m_controller.setDataMgr(dataMgr);
    m_controller.setDialogManager(dialogManager);
}
