#pragma once

#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/wizard.h>

#include <cstdint>

class GeneralEvent;
class RTDataMgrFacade;
class STDataMgrFacade;
class SymbolMgr;
class TPSCalibrationWizardFinishedPage;
class TPSCalibrationWizardMinMaxTPSPage;
class wxWindow;

// The throttle position sensor calibration: takes the sensor's raw reading with the throttle
// held open and released and burns them as the sensor's limits. Leaving the welcome page
// opens the limits fully (sent, not burned) so the readings are not cut off; every way out
// but Finish writes the limits of the start back.
class TPSCalibrationWizard : public wxWizard, public RTDataViewerBase, public STDataViewerBase
{
public:
    enum PageIndex
    {
        PAGE_WELCOME = 0,
        PAGE_MAXIMUM = 1,
        PAGE_MINIMUM = 2,
        PAGE_FINISHED = 3,
        PAGE_COUNT = 4
    };
    // What became of the last burn, as far as the program can tell.
    enum BurnOutcome
    {
        // Offline or refused by the ECU link.
        BURN_NOT_SENT,
        // Taken by the link, with no device to hear the ECU by afterwards.
        BURN_QUEUED,
        // The ECU answered live polls sent after the burn.
        BURNED,
        // The link went before the ECU answered: not known; its return is told later.
        BURN_LINK_LOST,
        // The link stayed up, but the ECU was not heard after the burn within the wait.
        BURN_UNCONFIRMED
    };

    TPSCalibrationWizard(wxWindow* parent, STDataMgrFacade* stDataMgr, RTDataMgrFacade* rtDataMgr, SymbolMgr* symbols);
    ~TPSCalibrationWizard() override;

    // The welcome page for an index out of range.
    wxWizardPage* getPage(int index) const;
    // -1 when the page shown is none of ours.
    int getPageIndex() const;
    void restoreOriginalValues();

    STDataMgrFacade* getSTDataMgr() const { return m_stDataMgr; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    SymbolMgr* getSymbolMgr() const { return m_symbols; }
    TPSCalibrationWizardMinMaxTPSPage* getReadingPage(bool maximum) const;
    TPSCalibrationWizardFinishedPage* getFinishedPage() const;
    bool isInitialized() const { return m_initialized; }
    int getOriginalHigh() const { return m_origHigh; }
    int getOriginalLow() const { return m_origLow; }
    // The live names the description lacks, joined with ", "; empty while none was found.
    const wxString& getMissingSymbols() const { return m_missing; }

    // Live data: the raw reading for the pages, the engine speed for the engine check.
    void reserved() override {}
    void refresh(DoubleHash* values) override;
    // A name the loaded description lacks is asked for once: the reading pages say so and it
    // is never asked for again.
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int /*index*/) override {}

    // Configuration image.
    void update() override;
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}

private:
    void OnPageChanging(wxWizardEvent& event);
    void OnPageChanged(wxWizardEvent& event);
    void OnWizardCancel(wxWizardEvent& event);
    void OnWizardFinished(wxWizardEvent& event);
    void OnGeneralEvent(GeneralEvent& event);
    void writeLimits(int high, int low);
    // Burns and tells the user what became of it; waits, the GUI running, for the ECU's
    // answers after the burn or the loss of the link.
    void burnAndReport(const GeneralEvent& event);
    // Runs the GUI until settled is set, or for longer than the burn's outcome can take.
    void waitForBurn(const bool& settled);
    void reportBurn(const GeneralEvent& event);
    // True when the user may go on: the engine stands, or the user says so.
    bool engineStoppedOrAccepted();
    // Says once on the reading pages which live names the description lacks.
    void tellMissing(const wxString& missing);

    STDataMgrFacade* m_stDataMgr;
    RTDataMgrFacade* m_rtDataMgr;
    SymbolMgr* m_symbols;
    wxWizardPage* m_pages[PAGE_COUNT] = {nullptr, nullptr, nullptr, nullptr};
    bool m_initialized = false;
    bool m_restoreOnExit = false;
    uint8_t m_origHigh = 255;
    uint8_t m_origLow = 0;
    int m_maxValue = 255;
    int m_minValue = 0;
    // The new fields hold the readings: a later refresh of the image must leave them.
    bool m_readingsShown = false;
    // The last engine speed heard; 0 until the live data says otherwise.
    double m_rpm = 0;
    bool m_engineAccepted = false;
    bool m_symbolsRequested = false;
    // The live names still asked for.
    wxArrayString m_watched;
    wxString m_missing;
    BurnOutcome m_lastBurn = BURN_NOT_SENT;
    // What the user is told of a burn the link cut.
    wxString m_cutText;
};
