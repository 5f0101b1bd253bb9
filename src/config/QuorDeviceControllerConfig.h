#pragma once

#include <wx/object.h>
#include <wx/string.h>

// The settings a device controller is started with: the connection of the ECU link plus the
// protocol ("VORU" or "MEGATUNE") and the real-time page layout it reads
// ("VORU_RT_MT_EXT" or "VORU_RT_MT_NORMAL").
class QuorDeviceControllerConfig : public wxObject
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
    wxString protocol = "VORU";
    wxString readRealtime = "VORU_RT_MT_EXT";
    wxString ip;
    int tcpTimeout = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(QuorDeviceControllerConfig);
};
