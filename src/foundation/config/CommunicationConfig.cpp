#include "foundation/config/CommunicationConfig.h"

wxIMPLEMENT_DYNAMIC_CLASS(CommunicationConfig, wxObject);
