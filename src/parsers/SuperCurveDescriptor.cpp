#include "parsers/SuperCurveDescriptor.h"

wxIMPLEMENT_DYNAMIC_CLASS(SuperCurveDescriptor, wxObject);
