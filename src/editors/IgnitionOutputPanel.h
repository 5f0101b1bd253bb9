#pragma once

#include "editors/StaticViewersController.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

class CommandRequestBase;
class STDataMgrBase;
class SymbolMgr;
class UserDialogStepIF;

// The built-in panel of the ignition outputs of the h[2] table over both connector pictures. So
// far an empty panel whose controller the frame takes, so the panel opens, steps and closes like
// any other dialog.
class IgnitionOutputPanel : public wxPanel
{
public:
    IgnitionOutputPanel(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                        CommandRequestBase* commandTarget, const wxArrayString* dialogParams,
                        UserDialogStepIF* dialogManager);

    StaticViewersController* getViewersController() { return &m_controller; }
    const wxArrayString& getDialogParams() const { return m_dialogParams; }

private:
    StaticViewersController m_controller;
    wxArrayString m_dialogParams;
};
