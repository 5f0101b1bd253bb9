#pragma once

#include "shell/toolbars/StateLightIconBase.h"

class ECUCommEvent;
class ECUEvent;
class GPSCommEvent;
class GPSEvent;
class QuorTuneControllerIF;

// A coloured light labelled "GPS", "ECU", "AIM" or "LOG" that follows the controller's ECU
// or GPS events; a click on "GPS" or "ECU" switches that link through the controller.
class StateIcon : public StateLightIconBase
{
public:
    enum State
    {
        RED = 0,
        GREEN = 1,
        YELLOW = 2,
        WHITE = 3
    };

    StateIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, const wxString& name, wxPoint position);
    ~StateIcon() override;

    // The controller must also be a wxEvtHandler for the events to be followed.
    void setEventSource(QuorTuneControllerIF* source);
    void initBitmap() override;
    void updateEcuState();
    void updateGpsState();

    const wxString& getLabel() const { return m_label; }

    void OnEcuEvent(ECUEvent& event);
    void OnEcuCommEvent(ECUCommEvent& event);
    void OnGpsEvent(GPSEvent& event);
    void OnGpsCommEvent(GPSCommEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    void disconnect();
    // On the source's handler, which must be there.
    void routeEcuEvents(bool on);
    void routeGpsEvents(bool on);

    QuorTuneControllerIF* m_source = nullptr;
    wxEvtHandler* m_sourceHandler = nullptr;
    wxString m_label;
    int m_ecuState = 0;
    int m_ecuCommState = 0;
    int m_gpsState = 0;
    int m_gpsCommState = 1;

    wxDECLARE_EVENT_TABLE();
};
