#include "foundation/config/AudioConfig.h"

wxIMPLEMENT_DYNAMIC_CLASS(AudioConfig, wxObject);
