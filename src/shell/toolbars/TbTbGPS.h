#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"
#include "shell/toolbars/TuneControllerLink.h"

class GPSCommEvent;
class GPSEvent;
class QuorTuneControllerIF;

// Shows whether GPS reception is off, whether a receiver was found and whether it delivers
// sentences; a click switches reception while the ECU is the input.
class TbTbGPS : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_CONNECTED = 0,
        STATE_NO_DATA = 1,
        STATE_NOT_FOUND = 2,
        STATE_DISABLED = 3
    };

    explicit TbTbGPS(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    void SendValue(int code, int value) override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    void OnGPSCommEvent(GPSCommEvent& event);
    void OnGPSEvent(GPSEvent& event);
    // Picture and tooltip from the two states.
    void show();

    QuorTuneControllerIF* getController() const { return m_controller.get(); }
    int getGpsState() const { return m_gpsState; }
    int getGpsCommState() const { return m_gpsCommState; }

private:
    TuneControllerLink m_controller;
    // 0 no receiver, 1 sentences arrive, 2 silent.
    int m_gpsState = 0;
    // 0 reception off, anything else on.
    int m_gpsCommState = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbGPS);
};
