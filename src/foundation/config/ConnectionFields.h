#pragma once

#include <wx/string.h>

// The ECU link's settings as k5gui.cfg stores them, with the defaults a file without them
// loads. Every record of a connection carries the same fields, read and written alike.
struct ConnectionFields
{
    // No answer comes within 0 ms: a link with that time-out finds the device and then gives up.
    static constexpr int kDefaultTcpTimeout = 200;

    wxString mode = "SERIAL";
    wxString port = "COM2";
    int timeout = 10;
    int rtErrorCount = 3;
    int interWriteDelay = 0;
    int preferredBaudrate = 19200;
    int serialBaudrate = 19200;
    int firmwareUploadBaudrate = 19200;
    int sdCardBaudrate = 115200;
    wxString ip;
    int tcpTimeout = kDefaultTcpTimeout;
    // Real-time polls a second over TCP; 0: as many as a serial line at serialBaudrate
    // would carry.
    int tcpPollRate = 0;
};
