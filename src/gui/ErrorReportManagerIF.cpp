#include "gui/ErrorReportManagerIF.h"

wxIMPLEMENT_ABSTRACT_CLASS(ErrorReportManagerIF, wxObject);
