#pragma once

#include "foundation/config/ConnectionFields.h"

#include <wx/object.h>
#include <wx/string.h>

// The settings a device controller is started with: the connection of the ECU link plus the
// protocol ("VORU" or "MEGATUNE") and the real-time page layout it reads
// ("VORU_RT_MT_EXT" or "VORU_RT_MT_NORMAL").
class QuorDeviceControllerConfig : public wxObject, public ConnectionFields
{
public:
    wxString protocol = "VORU";
    wxString readRealtime = "VORU_RT_MT_EXT";

private:
    wxDECLARE_DYNAMIC_CLASS(QuorDeviceControllerConfig);
};
