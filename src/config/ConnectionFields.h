#pragma once

#include <wx/string.h>

// The ECU link's settings as k5gui.cfg stores them, with the defaults a file without them
// loads. Every record of a connection carries the same fields, read and written alike.
struct ConnectionFields
{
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
    int tcpTimeout = 0;
    // Real-time polls a second over TCP; 0: as many as a serial line at serialBaudrate
    // would carry.
    int tcpPollRate = 0;
};
