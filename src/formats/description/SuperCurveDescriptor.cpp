/*
 * Defines the wxWidgets class information through which a SuperCurveDescriptor can be created by
 * name.
 */
#include "formats/description/SuperCurveDescriptor.h"

wxIMPLEMENT_DYNAMIC_CLASS(SuperCurveDescriptor, wxObject);
