#include "parsers/QuorCurveDialogDesc.h"

wxIMPLEMENT_CLASS(QuorCurveDialogDesc, wxObject);
