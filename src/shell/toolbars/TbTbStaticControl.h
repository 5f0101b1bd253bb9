#pragma once

#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/staticdata/STDataViewerBase.h"
#include "shell/toolbars/QuorToolBarToolBase.h"

#include <wx/timer.h>

// One of the Read, Write and Burn buttons, chosen by its item's parameter. A viewer of the
// configuration image, so that it follows the online state and the pending changes, and of
// the live values, so that Burn blinks while the ECU reports its EEPROM busy.
class TbTbStaticControl : public QuorToolBarToolBase, public STDataViewerBase, public RTDataViewerBase
{
public:
    enum State
    {
        STATE_INACTIVE = 0,
        STATE_ACTIVE = 1,
        STATE_WARNING = 2
    };

    static constexpr int kBlinkMs = 500;

    TbTbStaticControl();
    TbTbStaticControl(int toolId, const wxString& operation);
    ~TbTbStaticControl() override;

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    void update() override;
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    wxString getName() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int) override {}
    void SetValue(double value);

    void OnTimer(wxTimerEvent& event);

    const wxString& getOperation() const { return m_operation; }
    double getValue() const { return m_value; }
    bool isBlinking() const { return m_timer.IsRunning(); }
    bool isValueValid() const { return m_valueValid; }
    bool hasRequestedSymbols() const { return m_symbolsRequested; }
    wxTimer& getTimer() { return m_timer; }

private:
    bool isOnline() const;
    bool isItemEnabled() const;
    void enableItem(bool enable);
    // setState only when the state is not the current one.
    void goTo(int state);

    wxString m_operation;
    wxString m_watchedSymbol;
    wxTimer m_timer;
    bool m_valueValid = false;
    bool m_symbolsRequested = false;
    // The last live value the blinking acted on.
    double m_value = 0.0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbStaticControl);
};
