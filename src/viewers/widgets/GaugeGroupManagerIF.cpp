/*
 * Registers the abstract interface class with the run-time type information of wxWidgets.
 */
#include "viewers/widgets/GaugeGroupManagerIF.h"

wxIMPLEMENT_ABSTRACT_CLASS(GaugeGroupManagerIF, wxEvtHandler);
