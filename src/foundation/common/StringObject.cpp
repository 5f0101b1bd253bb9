/*
 * Supplies the class information wxWidgets uses to create StringObject by name.
 */
#include "foundation/common/StringObject.h"

wxIMPLEMENT_DYNAMIC_CLASS(StringObject, wxObject);
