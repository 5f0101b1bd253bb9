#include "parsers/SuperTableDescriptor.h"

wxIMPLEMENT_DYNAMIC_CLASS(SuperTableDescriptor, wxObject);
