/*
 * Defines the wxWidgets run-time class information for SuperTableDescriptor.
 */
#include "description/SuperTableDescriptor.h"

wxIMPLEMENT_DYNAMIC_CLASS(SuperTableDescriptor, wxObject);
