#pragma once

#include "ecu/gps/NMEAParse.h"

#include <wx/event.h>
#include <wx/string.h>

class GPSCommunicationEvent;

wxDECLARE_EVENT(wxEVT_GPS_COMMUNICATION, GPSCommunicationEvent);

// What a receiver search or a port test found, and how far a search has come. A verdict
// carries scanState -1 (none of the scan steps) and both flags false until the controller
// sets them.
class GPSCommunicationEvent : public wxEvent
{
public:
    enum Code
    {
        GPS_DETECT_NO_PORT = 0,
        GPS_DETECT_BAD_BAUD = 1,
        GPS_DETECT_TIMEOUT = 2,
        GPS_DETECT_NO_GGA = 3,
        GPS_DETECT_FOUND = 4
    };
    enum ScanState
    {
        GPS_SCAN_NONE = -1,
        GPS_SCAN_PROBING = 0,
        GPS_SCAN_FINISHED = 1,
        GPS_SCAN_ABORTED = 2
    };

    explicit GPSCommunicationEvent(int id = 0);
    GPSCommunicationEvent(const GPSCommunicationEvent& other);

    wxEvent* Clone() const override { return new GPSCommunicationEvent(*this); }

    int code = GPS_DETECT_NO_GGA;
    int scanState = GPS_SCAN_NONE;
    // The first complete sentence of a found receiver.
    GpsData nmea;
    wxString port;
    int baudRate = 0;
    bool scanning = false;
    bool singleTest = false;
    // Percent of a search, 0 to 100.
    double progress = 0.0;

private:
    wxDECLARE_DYNAMIC_CLASS(GPSCommunicationEvent);
};
