#include "ecu/eculink/VORUPacketList.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(VORUPacketList);
