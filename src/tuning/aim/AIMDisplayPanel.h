#pragma once

#include "tuning/aim/AIMCustomValues.h"
#include "tuning/aim/AimDisplaySettingsDb.h"
#include "tuning/aim/AimDisplayVocabulary.h"
#include "foundation/common/ObserverBase.h"
#include "ecu/eculink/SerialConfig.h"
#include "tuning/editors/StaticViewersController.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class AIMCommunicationThread;
class AIMCustomValuesEditorPanel;
class AIMFlagsPanel;
class AIMTestButtonPanel;
class AIMValuesPanel;
class CommandRequestBase;
class CommunicationEvent;
class GeneralEvent;
class InputEvent;
class RTDataMgrBase;
class STDataMgrBase;
class Symbol;
class SymbolMgr;
class UserDialogStepIF;
class VORUPacket;
class wxComboBox;
class wxStaticText;
class wxToggleButton;

// The settings of the main display of the Orbel display or of an AiM dash: for each of its 8
// slots the mode of the top and of the bottom row, the AiM channels of the custom modes, a
// preview of the selected slot and of the slot the display shows now, and for the AiM dash
// the AiM link whose frames are shown and passed on to the ECU. Every choice is written to
// the ECU one cell at a time.
class AIMDisplayPanel : public wxPanel, public STDataViewerBase, public RTDataViewerBase, public ObserverBase
{
public:
    static constexpr int SLOT_COUNT = 8;
    static constexpr int CUSTOM_COUNT = 5;
    static constexpr int MIN_LIVE_INTERVAL_MS = 20;
    static const int ID_TOP_MODE;
    static const int ID_BOTTOM_MODE;

    AIMDisplayPanel(wxWindow* parent, STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr, SymbolMgr* symbolIndex,
                    SymbolMgr* symbols, int versionMajor, int versionMinor, int versionBuild,
                    CommandRequestBase* commandTarget, UserDialogStepIF* dialogManager);
    ~AIMDisplayPanel() override;

    StaticViewersController* getViewersController() { return &m_controller; }

    // The display's vocabulary, which needs no panel.
    static AIMCustomValues getAimValueKind(const wxString& modeName)
    {
        return AimDisplayVocabulary::getAimValueKind(modeName);
    }
    static wxString formatSegmentValue(double value, bool top, int dotPosition)
    {
        return AimDisplayVocabulary::formatSegmentValue(value, top, dotPosition);
    }
    // A text read as a decimal number from its start; 0 when it starts with none.
    static double leadingNumber(const wxString& text);
    // The five bytes passed on to the ECU for a received packet: only a channel-value packet
    // of three payload bytes whose channel the filter passes. False for anything else.
    static bool relayFrameOf(const VORUPacket& packet, uint8_t* frame);

    // Configuration image.
    void update() override;
    void requestRead() override;
    void storeValues() override { setValueFromControl(); }
    void commitValues() override { requestWrite(); }
    void setValueFromControl();
    void requestWrite();

    // Observers: the custom-values editors and the preview.
    using ObserverBase::notify;
    void notify(const wxString& text) override;
    void notify(int display, void* control) override;

    // Live values.
    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int) override {}

    wxString formatEgt(double value) const;
    // The custom channel (0..4) of the selected slot's top or bottom mode, or -1.
    int customSlot(bool top) const;
    // The custom channel a mode name of the row stands for on this display, or -1.
    int customSlotOf(bool top, const wxString& modeName) const;

    // For the tests and the frame.
    bool isAim() const { return m_isAim; }
    int getSelectedSlot() const { return m_selectedSlot; }
    int getDisplayedSlot() const { return m_displayedSlot; }
    int getMaxDispState() const { return m_maxDispState; }
    bool isLinkRunning() const { return m_aimRunning; }
    bool isCustomEdited() const { return m_customEdited; }
    wxToggleButton* getSlotButton(int slot) const { return m_slotButtons[size_t(slot)]; }
    wxComboBox* getSlotTopCombo(int slot) const { return m_slotTopCombos[size_t(slot)]; }
    wxComboBox* getSlotBottomCombo(int slot) const { return m_slotBottomCombos[size_t(slot)]; }
    wxComboBox* getTopModeCombo() const { return m_topModeCombo; }
    wxComboBox* getBottomModeCombo() const { return m_bottomModeCombo; }
    AIMCustomValuesEditorPanel* getTopEditor() const { return m_topCustomEditor; }
    AIMCustomValuesEditorPanel* getBottomEditor() const { return m_bottomCustomEditor; }
    AIMValuesPanel* getValuesPanel() const { return m_valuesPanel; }
    AIMFlagsPanel* getFlagsPanel() const { return m_flagsPanel; }
    AIMTestButtonPanel* getTestButtons() const { return m_testButtons; }
    AIMCommunicationThread* getLink() const { return m_aimThread; }
    // The notice of the settings the firmware lacks; null when it describes them all.
    wxStaticText* getMissingNotice() const { return m_missingNotice; }
    wxWindow* getSlotGrid() const { return m_slotGrid; }
    const wxArrayString& getTopModeNames() const { return m_topModeNames; }
    const wxArrayString& getBottomModeNames() const { return m_bottomModeNames; }
    const std::map<wxString, Symbol*>& getCustomSymbols() const { return m_customSymbols; }
    const std::vector<int>& getCustomCodes() const { return m_customCodes; }

private:
    // The type of the dash frames, shared by the files the class is split over.
    void initChannelTables();
    void getDisplayValues();
    void createSlotControls(wxSizer* sizer);
    void createDisplayControls(wxWindow* parent, wxSizer* sizer);
    wxWindow* createPreviewArea();
    // Steps of update.
    void showDisplayState(int value);
    void readSlotModes(int& displayedTop, int& displayedBottom);
    void readCustomChannels();
    Symbol* findSymbol(const wxString& name) const;
    // The display settings the description lacks, named for the user; empty when it has all.
    wxString missingSettings() const;
    // The cell's value truncated; false when the description lacks the symbol.
    bool readInt(const wxString& name, int& value) const;
    bool readDouble(const wxString& name, double& value) const;
    void setAndCommit(const wxString& name, double value);
    void commitIfDefined(const wxString& name);
    void appendCustomNames(int channel, wxArrayString& names) const;
    bool isTopCustom(int index) const;
    bool isBottomCustom(int index) const;
    bool isFixedVar(bool top, int index) const;
    wxString standardSymbolOf(const wxString& modeName) const;
    wxString modeNameAt(bool top, int index) const;
    void setSlotBold(int slot, bool bold);
    void postSlotToggle(int slot);
    void showModeDetails();
    void showRowDetails(bool top);
    void rebuildCustomSymbols();
    void seedCustomValues();
    void releaseCustomSymbols();
    void enableCustomEditors();
    void showPreviewValues(DoubleHash* values, int topIndex, int bottomIndex, bool displayed);
    static wxString segmentTextOf(double value, bool top, int dotPosition);
    static wxString noValueText(bool top, const wxString& format);
    wxString customRowText(DoubleHash* values, bool top, int channel, const wxString& suffix);
    wxString kindRowText(DoubleHash* values, bool top, int index, const wxString& suffix);
    void setLinkStopped();
    void reloadPortSettings();
    void refillChannelFilter();

    void OnSlotToggle(wxCommandEvent& event);
    void OnSlotModeSelected(wxCommandEvent& event);
    void OnTopModeSelected(wxCommandEvent& event);
    void OnBottomModeSelected(wxCommandEvent& event);
    void OnLinkButton(wxCommandEvent& event);
    void OnGeneralEvent(GeneralEvent& event);
    void OnInputEvent(InputEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);
    void OnClose(wxCloseEvent& event);

    bool m_isAim = false;
    bool m_aimCustomNames = false;
    bool m_connectedAtStart = false;
    bool m_firstUpdatePending = true;
    bool m_firstRefreshDone = false;
    int m_maxDispState = AimDisplayVocabulary::LAST_SLOT;
    int m_dispState = -1;
    int m_displayedSlot = -1;
    int m_displayMask = -1;
    int m_selectedSlot = 0;
    bool m_customEdited = false;
    bool m_egtUnitC = false;
    bool m_liveRequested = false;
    // The live manager's interval before the panel came; put back when it goes.
    int m_previousLiveInterval = -1;

    wxArrayString m_liveSymbols;
    std::map<wxString, wxString> m_channelLabels;
    std::map<wxString, wxString> m_channelByLabel;
    std::map<wxString, wxString> m_channelDotFormat;
    // By list position, as long as the lists.
    std::vector<bool> m_topIsFixedVar, m_bottomIsFixedVar, m_topIsCustom, m_bottomIsCustom;
    int m_topIndex[SLOT_COUNT];
    int m_bottomIndex[SLOT_COUNT];
    double m_customA[CUSTOM_COUNT] = {0, 0, 0, 0, 0};
    double m_customB[CUSTOM_COUNT] = {0, 0, 0, 0, 0};
    int m_customDot[CUSTOM_COUNT] = {3, 3, 3, 3, 3};
    int m_customChannel[CUSTOM_COUNT] = {0, 0, 0, 0, 0};
    wxString m_displayedTopSymbol, m_displayedBottomSymbol;

    SymbolMgr* m_symbols = nullptr;
    SymbolMgr* m_symbolMgr = nullptr;
    CommandRequestBase* m_commandTarget = nullptr;
    StaticViewersController m_controller;

    wxStaticText* m_missingNotice = nullptr;
    wxWindow* m_slotGrid = nullptr;
    std::vector<wxToggleButton*> m_slotButtons;
    std::vector<int> m_slotButtonIds;
    std::vector<wxComboBox*> m_slotTopCombos, m_slotBottomCombos;
    std::vector<int> m_slotTopComboIds, m_slotBottomComboIds;
    wxComboBox* m_topModeCombo = nullptr;
    wxString m_topModeName;
    wxComboBox* m_bottomModeCombo = nullptr;
    wxString m_bottomModeName;
    wxArrayString m_topModeNames, m_bottomModeNames;
    std::unique_ptr<AimDisplaySettingsDb> m_settingsDb;
    AIMFlagsPanel* m_flagsPanel = nullptr;
    AIMValuesPanel* m_valuesPanel = nullptr;
    AIMCustomValuesEditorPanel* m_topCustomEditor = nullptr;
    AIMCustomValuesEditorPanel* m_bottomCustomEditor = nullptr;
    AIMTestButtonPanel* m_testButtons = nullptr;

    SerialConfig m_aimPortConfig;
    bool m_aimRunning = false;
    AIMCommunicationThread* m_aimThread = nullptr;
    std::map<wxString, Symbol*> m_customSymbols;
    std::vector<int> m_customCodes;
    bool m_customLiveSymbolsRequested = false;

    wxDECLARE_EVENT_TABLE();
};
