/*
 * Registers the class with the wxWidgets run-time type system, so it can be created by name.
 */
#include "foundation/config/QuorDeviceControllerConfig.h"

wxIMPLEMENT_DYNAMIC_CLASS(QuorDeviceControllerConfig, wxObject);
