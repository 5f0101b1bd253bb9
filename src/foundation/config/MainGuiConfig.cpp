/*
 * Supplies the wxWidgets run-time class information for creating MainGuiConfig by name.
 */
#include "foundation/config/MainGuiConfig.h"

wxIMPLEMENT_DYNAMIC_CLASS(MainGuiConfig, wxObject);
