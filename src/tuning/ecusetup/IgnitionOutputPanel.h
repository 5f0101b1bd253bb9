#pragma once

#include "tuning/editors/StaticViewersController.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <map>
#include <vector>

class CommandRequestBase;
class EconosealPanel;
class STDataMgrBase;
class Symbol;
class SymbolMgr;
class UserDialogStepIF;
class wxButton;
class wxChoice;
class wxRadioButton;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// The ignition outputs of the h[2] table: for each of the eight coil drivers the ECU output
// (or, with dual coils, the pair) it fires, how many drivers are in use and whether dual-coil
// mode is on. Outputs other functions use are withheld; an entry that cannot be shown is
// marked "INVALID" or "CONFLICT"; every choice is written at once. In testing mode a driver
// can be fired from the ECU.
class IgnitionOutputPanel : public wxPanel, public STDataViewerBase
{
public:
    static constexpr int kRows = 8;
    static constexpr int kShiftUpId = 8000;
    static constexpr int kShiftDownId = 8001;

    IgnitionOutputPanel(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                        CommandRequestBase* commandTarget, const wxArrayString* dialogParams,
                        UserDialogStepIF* dialogManager);
    ~IgnitionOutputPanel() override;

    StaticViewersController* getViewersController() { return &m_controller; }
    const wxArrayString& getDialogParams() const { return m_dialogParams; }

    void update() override;
    void requestRead() override;
    void storeValues() override;
    void commitValues() override;
    wxString getName() override { return "IgnitionOutputPanel"; }

    wxString getFiringOrder() const;
    wxChoice* getOutputChoice(int row) const { return m_outputChoices[size_t(row)]; }
    wxChoice* getDualChoice() const { return m_dualChoice; }
    wxChoice* getInUseChoice() const { return m_inUseChoice; }
    wxChoice* getTestingChoice() const { return m_testingChoice; }
    wxButton* getTestButton(int row) const { return m_testButtons[size_t(row)]; }
    wxTextCtrl* getHexField(int row) const { return m_hexFields[size_t(row)]; }
    wxStaticBitmap* getStatusBitmap(int row) const { return m_statusBitmaps[size_t(row)]; }
    wxRadioButton* getRowRadio(int row) const { return m_rowRadios[size_t(row)]; }
    EconosealPanel* getPinout(int connector) const { return connector == 18 ? m_pinout18 : m_pinout36; }
    const std::vector<int>& getOccupiedCodes() const { return m_occupiedCodes; }

    // The pins of the row's output on its connector picture; nothing for a mark or no choice.
    void showRowPins(int row);

private:
    void loadKnownSymbols();
    void buildGUI();
    // The steps of buildGUI, top to bottom: the notice and headings, the rows of drivers, the
    // settings box beside them, and the two connector pictures.
    void addHeadings();
    wxSizer* createRows();
    wxSizer* createSettings();
    void addPinouts();
    void refreshRows();
    void collectOccupied();
    Symbol* findSymbol(const wxString& name) const;
    // The value's low byte; false when the description has no such symbol.
    bool readByte(const wxString& name, int& value) const;
    Symbol* entrySymbol(bool dual, int row) const;
    bool isTesting() const;
    void editDone();

    void OnRowSelected(wxCommandEvent& event);
    void OnTestingMode(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnDualModeSelected(wxCommandEvent& event);
    void OnOutputsInUseSelected(wxCommandEvent& event);
    void OnOutputSelected(wxCommandEvent& event);
    void OnShiftOutputs(wxCommandEvent& event);
    void OnTestOutput(wxCommandEvent& event);

    StaticViewersController m_controller;
    wxArrayString m_dialogParams;
    SymbolMgr* m_symbols = nullptr;
    CommandRequestBase* m_commandTarget = nullptr;
    EconosealPanel* m_pinout36 = nullptr;
    EconosealPanel* m_pinout18 = nullptr;
    std::vector<int> m_radioIds;
    std::vector<int> m_comboIds;
    std::vector<int> m_testIds;
    std::vector<int> m_occupiedCodes;
    std::vector<wxTextCtrl*> m_hexFields;
    wxChoice* m_dualChoice = nullptr;
    wxChoice* m_inUseChoice = nullptr;
    std::vector<wxChoice*> m_outputChoices;
    wxChoice* m_testingChoice = nullptr;
    std::vector<wxRadioButton*> m_rowRadios;
    std::vector<wxButton*> m_testButtons;
    wxArrayString m_knownSymbols;
    std::map<wxString, int> m_labelToCode;
    std::map<int, wxString> m_codeToLabel;
    wxBoxSizer* m_mainSizer = nullptr;
    std::vector<wxStaticBitmap*> m_statusBitmaps;
    wxBitmap m_warningBitmap;
    wxStaticText* m_firingOrderLabel = nullptr;
    // The mode the rows' labels were built in: nothing of the other family is stored from them.
    bool m_rowsDual = false;
    bool m_rowsBuilt = false;

    wxDECLARE_EVENT_TABLE();
};
