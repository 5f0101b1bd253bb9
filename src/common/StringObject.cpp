#include "common/StringObject.h"

wxIMPLEMENT_DYNAMIC_CLASS(StringObject, wxObject);
