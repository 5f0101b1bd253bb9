#pragma once

#include "editors/StaticViewersController.h"

#include <wx/panel.h>

class STDataMgrBase;
class SymbolMgr;
class UserDialogStepIF;

// The built-in panel of the Orbel display's demo-mode settings. So far an empty panel whose
// controller the frame takes, so the panel opens, steps and closes like any other dialog.
class OrbelDemoModeSettings : public wxPanel
{
public:
    OrbelDemoModeSettings(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex, SymbolMgr* symbols,
                          UserDialogStepIF* dialogManager);

    StaticViewersController* getViewersController() { return &m_controller; }

private:
    StaticViewersController m_controller;
};
