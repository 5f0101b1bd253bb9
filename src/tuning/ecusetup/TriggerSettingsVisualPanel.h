#pragma once

#include "tuning/editors/StaticViewersController.h"
#include "shell/gui/ConfigValidatorViewerBase.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

#include <vector>

class ConfigValidator;
class GeneralEvent;
class STDataMgrBase;
class Symbol;
class SymbolMgr;
class TriggerSettingsPanel;
class UserDialogStepIF;
class wxCloseEvent;

// The ECU's trigger settings in the graphical trigger editor, bound to the configuration
// image: every edit goes into the working model at once, Send and Burn take it to the ECU,
// and the validator's findings mark the editor's rows.
class TriggerSettingsVisualPanel : public wxPanel, public STDataViewerBase, public ConfigValidatorViewerBase
{
public:
    static const char* const kTitle;

    TriggerSettingsVisualPanel(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                               UserDialogStepIF* dialogManager, ConfigValidator* validator);
    ~TriggerSettingsVisualPanel() override;

    StaticViewersController* getViewersController() { return &m_controller; }
    TriggerSettingsPanel* getEditor() const { return m_editor; }
    const wxArrayString& getSymbolNames() const { return m_names; }

    void update() override;
    void requestRead() override;
    void storeValues() override;
    void commitValues() override;
    wxString getName() override { return "TriggerSettingsVisualPanel"; }
    void onValidate(const wxStringToStringHashMap& results) override;

    // The whole numbers of a reference tooth table text ("0, 15, 30"), in order; pieces that
    // are not a complete decimal integer are dropped.
    static std::vector<long> parseReferenceTable(const wxString& text);

private:
    void createLayout(SymbolMgr* symbolIndex);
    Symbol* findSymbol(const wxString& name) const;
    // What the editor shows for a name of the list; false when there is nothing to store.
    bool editorValue(const wxString& name, double& value) const;
    void applyReferenceTable(const wxString& text);

    void OnGeneralEvent(GeneralEvent& event);
    void OnClose(wxCloseEvent& event);

    STDataMgrBase* m_stDataMgr;
    ConfigValidator* m_validator;
    StaticViewersController m_controller;
    SymbolMgr* m_symbols;
    TriggerSettingsPanel* m_editor = nullptr;
    wxArrayString m_names;

    wxDECLARE_EVENT_TABLE();
};
