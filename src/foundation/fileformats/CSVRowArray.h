#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/arrstr.h>

// The rows of a CSV text, each row its fields in order.
QUOR_DECLARE_OBJARRAY(wxArrayString, CSVRowArray);
