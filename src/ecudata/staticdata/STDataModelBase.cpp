/*
 * Registers the abstract model base with the wxWidgets run-time class information.
 */
#include "ecudata/staticdata/STDataModelBase.h"

wxIMPLEMENT_ABSTRACT_CLASS(STDataModelBase, wxObject);
