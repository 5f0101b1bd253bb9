#pragma once

#include "tuning/editors/UserDialogFrameBase.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>

class CheckBoxMatrixDesc;
class CommandRequestBase;
class RTDataMgrBase;
class STDataMgrBase;
class SymbolMgr;
class UserDialog;
class UserDialogStepIF;

// The frame of a dialog opened from the description's menus: the base plus the dialog's
// parameters, the manager that opened it, and one builder per kind of content, called once
// right after construction.
class UserDialogFrame : public UserDialogFrameBase
{
public:
    UserDialogFrame(wxWindow* parent, ConfigValidator* validator, UserDialogStepIF* dialogManager,
                    DialogsLayoutManager* layoutMgr);
    // The content goes before the descriptor it may still read.
    ~UserDialogFrame() override;

    void buildUserDialog(UserDialog* dialog, SymbolMgr* symbols, STDataMgrBase* dataMgr);
    void buildInjectorOutputsDialog(CheckBoxMatrixDesc* desc, SymbolMgr* symbols, STDataMgrBase* dataMgr,
                                    CommandRequestBase* commandTarget);
    void buildOutputChannelsDialog(const wxString& title, STDataMgrBase* dataMgr, CommandRequestBase* commandTarget,
                                   SymbolMgr* symbolIndex);
    void buildTriggerSettingsDialog(const wxString& title, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex);
    void buildIgnitionOutputsDialog(const wxString& title, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                                    CommandRequestBase* commandTarget);
    void buildOrbelMainDisplayDialog(const wxString& title, STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr,
                                     SymbolMgr* symbolIndex, SymbolMgr* symbols, int versionMajor, int versionMinor,
                                     int versionBuild, CommandRequestBase* commandTarget);
    void buildLedDisplayDemoDialog(const wxString& title, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                                   SymbolMgr* symbols);

    UserDialogStepIF* getDialogManager() const { return m_dialogManager; }

    // Copied in by the manager before a builder runs.
    wxArrayString m_dialogParams;
    // A descriptor made for this frame alone (the injector outputs' matrix).
    std::unique_ptr<CheckBoxMatrixDesc> m_ownedMatrixDesc;

private:
    // Content in the sizer, fitted, viewers refreshed, placed and shown.
    void showBuiltIn(wxWindow* content, StaticViewersController* controller, STDataMgrBase* dataMgr,
                     const wxString& title);

    UserDialogStepIF* m_dialogManager;
};
