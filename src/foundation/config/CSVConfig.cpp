#include "foundation/config/CSVConfig.h"

wxIMPLEMENT_DYNAMIC_CLASS(CSVConfig, wxObject);
