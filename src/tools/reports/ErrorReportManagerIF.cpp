#include "tools/reports/ErrorReportManagerIF.h"

wxIMPLEMENT_ABSTRACT_CLASS(ErrorReportManagerIF, wxObject);
