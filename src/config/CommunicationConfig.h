/*
 * Holds the ECU link settings as plain public fields, whose initialisers stand until someone
 * assigns them; the dynamic class declaration lets wxWidgets create the object by name.
 */
#pragma once

#include <wx/object.h>
#include <wx/string.h>

// The ECU connection settings; comm_enabled 0 forbids starting any connection.
class CommunicationConfig : public wxObject
{
public:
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
    int commEnabled = 1;

private:
    wxDECLARE_DYNAMIC_CLASS(CommunicationConfig);
};
