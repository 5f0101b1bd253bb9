#pragma once

#include "ecu/eculink/TxData.h"

#include <wx/list.h>

// When it owns its contents, it deletes each element through TxData's virtual destructor.
WX_DECLARE_LIST(TxData, TxDataList);
