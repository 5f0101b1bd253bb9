#pragma once

#include "editors/StaticViewersController.h"

#include <wx/panel.h>

class CommandRequestBase;
class RTDataMgrBase;
class STDataMgrBase;
class SymbolMgr;
class UserDialogStepIF;

// The built-in panel of the settings of the Orbel main display. So far an empty panel whose
// controller the frame takes, so the panel opens, steps and closes like any other dialog.
class AIMDisplayPanel : public wxPanel
{
public:
    AIMDisplayPanel(wxWindow* parent, STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr, SymbolMgr* symbolIndex,
                    SymbolMgr* symbols, int versionMajor, int versionMinor, int versionBuild,
                    CommandRequestBase* commandTarget, UserDialogStepIF* dialogManager);

    StaticViewersController* getViewersController() { return &m_controller; }

private:
    StaticViewersController m_controller;
};
