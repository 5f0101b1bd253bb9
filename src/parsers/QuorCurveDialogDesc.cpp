#include "parsers/QuorCurveDialogDesc.h"

wxIMPLEMENT_DYNAMIC_CLASS(QuorCurveDialogDesc, wxObject);
