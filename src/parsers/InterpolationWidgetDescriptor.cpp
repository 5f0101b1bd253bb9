#include "parsers/InterpolationWidgetDescriptor.h"

wxIMPLEMENT_DYNAMIC_CLASS(InterpolationWidgetDescriptor, wxObject);
