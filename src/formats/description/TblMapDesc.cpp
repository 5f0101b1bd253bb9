/*
 * Defines the wxWidgets class information through which a TblMapDesc can be created by name.
 */
#include "formats/description/TblMapDesc.h"

wxIMPLEMENT_DYNAMIC_CLASS(TblMapDesc, wxObject);
