#pragma once

#include "ecu/eculink/VORUPacket.h"

#include <wx/list.h>

// Made without owning its packets: whoever fills it deletes them, unless it is switched to
// own them with DeleteContents(true).
WX_DECLARE_LIST(VORUPacket, VORUPacketList);
