#include "parsers/QuorTableDesc.h"

wxIMPLEMENT_DYNAMIC_CLASS(QuorTableDesc, wxObject);
