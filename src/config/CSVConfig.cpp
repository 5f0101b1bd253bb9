/*
 * Defines the wxWidgets run-time class information for CSVConfig.
 */
#include "config/CSVConfig.h"

wxIMPLEMENT_DYNAMIC_CLASS(CSVConfig, wxObject);
