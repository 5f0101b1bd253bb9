#pragma once

#include "tuning/locks/LockPanelBase.h"

#include <memory>

class IACControl;
class wxButton;
class wxTextCtrl;

// The idle-speed controller's panel: a plain idle-air lock (Send), the controller's target
// speed and gains (Enter in their fields), and Start and Stop for its loop. Start locks the
// typed position and runs the loop from it; Stop and closing switch the lock off.
class IACControlPanel : public LockPanelBase
{
public:
    enum
    {
        ID_TARGET_RPM = 0,
        ID_INTEGRAL = 1,
        ID_DIFFERENTIAL = 2,
        ID_START = 3,
        ID_STOP = 4
    };

    // The controller is owned from now on and may be null.
    IACControlPanel(wxWindow* parent, CommandRequestBase* requester, IACControl* control);
    // Stops the controller, then sends 0.
    ~IACControlPanel() override;

    void OnEnter(wxCommandEvent& event) override;
    void OnStartStop(wxCommandEvent& event);
    // The IAC position field's value as lock value.
    void sendValue();
    // Values above 255 (negative ones too) are not sent; true when the command went out.
    bool sendLockCommand(unsigned value);

    IACControl* getIACControl() const { return m_control.get(); }
    wxTextCtrl* getValueText() const { return m_valueText; }
    wxTextCtrl* getTargetRpmText() const { return m_targetRpmText; }
    wxTextCtrl* getIntegralText() const { return m_integralText; }
    wxTextCtrl* getDifferentialText() const { return m_differentialText; }
    wxButton* getStartButton() const { return m_startButton; }
    wxButton* getStopButton() const { return m_stopButton; }

private:
    void createControls();
    // The controller stopped itself for live values the description lacks.
    void stopForMissing(const wxString& names);
    // Start: the typed position is locked first, then the loop runs from it.
    void start();

    wxTextCtrl* m_valueText = nullptr;
    wxTextCtrl* m_targetRpmText = nullptr;
    wxTextCtrl* m_integralText = nullptr;
    wxTextCtrl* m_differentialText = nullptr;
    wxButton* m_startButton = nullptr;
    wxButton* m_stopButton = nullptr;
    std::unique_ptr<IACControl> m_control;
};
