/*
 * Defines the wxWidgets class information through which a SuperTableDescriptor can be created by
 * name.
 */
#include "formats/description/SuperTableDescriptor.h"

wxIMPLEMENT_DYNAMIC_CLASS(SuperTableDescriptor, wxObject);
