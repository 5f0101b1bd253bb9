/*
 * Defines the list's element deletion, which needs TxData as a complete type.
 */
#include "ecu/device/TxDataList.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(TxDataList);
