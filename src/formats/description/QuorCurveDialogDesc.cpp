/*
 * Registers the curve descriptor's wxWidgets type information, without creation by name.
 */
#include "formats/description/QuorCurveDialogDesc.h"

wxIMPLEMENT_CLASS(QuorCurveDialogDesc, wxObject);
