#pragma once

#include "editors/StaticViewersController.h"

#include <wx/panel.h>

class ConfigValidator;
class STDataMgrBase;
class SymbolMgr;
class UserDialogStepIF;

// The built-in panel of the trigger settings shown against a picture of the trigger wheel. So far
// an empty panel whose controller the frame takes, so the panel opens, steps and closes like any
// other dialog.
class TriggerSettingsVisualPanel : public wxPanel
{
public:
    TriggerSettingsVisualPanel(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                               UserDialogStepIF* dialogManager, ConfigValidator* validator);

    StaticViewersController* getViewersController() { return &m_controller; }

private:
    StaticViewersController m_controller;
};
