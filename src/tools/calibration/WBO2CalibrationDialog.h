#pragma once

#include "tools/calibration/WBO2CalibrationAverager.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>

#include <functional>

class CommandRequestBase;
class GaugeCarrierPanel;
class RTDataMgrFacade;
class STDataMgrFacade;
class Symbol;
class SymbolMgr;
class wxButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxWindow;

// The wide-band oxygen sensor calibration in free air: the ECU in its calibration mode shows
// the sensor's oxygen reading, and the calibration value is set by hand or stepped by the
// dialog until the mean of the latest readings is that of air.
class WBO2CalibrationDialog : public wxDialog, public RTDataViewerBase, public STDataViewerBase
{
public:
    static const char* const kHeatingText;

    WBO2CalibrationDialog(wxWindow* parent, RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbols,
                          CommandRequestBase* commands);
    // Returns the ECU to its normal mode, whatever ran.
    ~WBO2CalibrationDialog() override;

    void setHeatingThreshold(double threshold) { m_heatingThreshold = threshold; }
    double getHeatingThreshold() const { return m_heatingThreshold; }
    // Milliseconds of the clock the automatic calibration settles by; tests give their own.
    void setClock(std::function<long()> clock) { m_clock = std::move(clock); }

    void startCalibrationMode();
    void stopCalibrationMode();
    // Clamped to 0 ... 255, into the image and on to the ECU when online.
    void setCalibrationValue(int value);
    void autoCalibrationStep(double reading);
    void setStatus(const wxString& text, const wxColour& colour);
    void enableSendBurn(bool enable);

    bool isCalibrating() const { return m_calibrating; }
    bool isAutomatic() const { return m_automatic; }
    wxString getStatusText() const;
    wxColour getStatusColour() const;
    wxSpinCtrl* getSpinCtrl() const { return m_spin; }
    wxButton* getButton(int index) const { return m_buttons[index]; }
    GaugeCarrierPanel* getCarrier() const { return m_carrier; }
    CommandRequestBase* getCommandRequest() const { return m_commands; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    STDataMgrFacade* getSTDataMgr() const { return m_stDataMgr; }
    SymbolMgr* getSymbolMgr() const { return m_symbols; }
    // The live names the description lacks, joined with ", "; empty while none was found.
    const wxString& getMissingSymbols() const { return m_missing; }
    // Hidden until a live name is found missing.
    wxStaticText* getMissingText() const { return m_missingText; }

    enum ButtonIndex
    {
        BUTTON_SEND = 0,
        BUTTON_BURN,
        BUTTON_START,
        BUTTON_STOP,
        BUTTON_AUTO,
        BUTTON_COUNT
    };

    // Live data.
    void reserved() override {}
    void refresh(DoubleHash* values) override;
    // A name the loaded description lacks is asked for once: the dialog says so and it is
    // never asked for again.
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int /*index*/) override {}

    // Configuration image.
    void update() override;
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}

private:
    void createLayout();
    void OnButton(wxCommandEvent& event);
    void OnSpinCtrl(wxSpinEvent& event);
    void sendCommand(const char* text);
    // True when the user may go on: the engine stands, or the user says so.
    bool engineStoppedOrAccepted();
    void showCalibrated();
    // Says once in the window which live names the description lacks.
    void tellMissing(const wxString& missing);
    void showMissing(const wxString& names);
    long now() const { return m_clock(); }

    RTDataMgrFacade* m_rtDataMgr;
    STDataMgrFacade* m_stDataMgr;
    SymbolMgr* m_symbols;
    CommandRequestBase* m_commands;
    const Symbol* m_calibrationSymbol = nullptr;
    GaugeCarrierPanel* m_carrier = nullptr;
    wxSpinCtrl* m_spin = nullptr;
    wxButton* m_buttons[BUTTON_COUNT] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    wxStaticText* m_status = nullptr;
    double m_heatingThreshold = 8.0;
    bool m_calibrating = false;
    bool m_automatic = false;
    // The automatic calibration met the end of the value's range, or has no value to move.
    bool m_automaticStuck = false;
    WBO2CalibrationAverager m_averager;
    wxString m_lastStatus;
    std::function<long()> m_clock;
    double m_rpm = 0;
    bool m_engineAccepted = false;
    bool m_symbolsRequested = false;
    // The live names still asked for.
    wxArrayString m_watched;
    wxString m_missing;
    wxStaticText* m_missingText = nullptr;
};
