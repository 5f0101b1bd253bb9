#pragma once

#include "editors/StaticViewersController.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

class CommandRequestBase;
class STDataMgrBase;
class SymbolMgr;
class UserDialogStepIF;

// The built-in panel of the assignment of the ECU outputs to their functions, over both connector
// pictures. So far an empty panel whose controller the frame takes, so the panel opens, steps and
// closes like any other dialog.
class OutputChannelsCfg : public wxPanel
{
public:
    OutputChannelsCfg(wxWindow* parent, STDataMgrBase* dataMgr, CommandRequestBase* commandTarget,
                      SymbolMgr* symbolIndex, const wxArrayString* dialogParams, UserDialogStepIF* dialogManager);

    StaticViewersController* getViewersController() { return &m_controller; }
    const wxArrayString& getDialogParams() const { return m_dialogParams; }

private:
    StaticViewersController m_controller;
    wxArrayString m_dialogParams;
};
